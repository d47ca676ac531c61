#pragma once
// The panel families of a canvas, by name. Each family's builder registers its controller (the
// component that holds the family's objects and operations) once, under the family's name; the
// canvas and the other families find it at the moment of use, by type or by name. A family that
// was not built is simply not found, and the call that wanted it does nothing.

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game {

class PanelRegistry : public engine::Component {
 public:
  // One family: its name ("hud", "ball_chooser") and its controller. A second family of the same
  // name is refused (logged). Families may share a controller type (the stand-in cards): `get`
  // finds the first of them, `find` each by its name.
  void add(std::string name, engine::Component& controller);

  // The controller of this type, or nullptr.
  template <typename T>
  T* get() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // The controller registered under this name, or nullptr.
  engine::Component* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  struct Family {
    std::string name;
    engine::Handle<engine::Component> controller;
  };
  std::vector<Family> families_;
  std::unordered_map<std::type_index, engine::Handle<engine::Component>> byType_;
};

// The registry on the canvas object that holds `part` (itself or above it), or nullptr.
PanelRegistry* panelRegistry(const engine::Object& part);
// Registers a family on the canvas that holds `part`; a canvas without a registry keeps none.
void registerPanel(const engine::Object& part, std::string name, engine::Component& controller);

}  // namespace vandrel::game
