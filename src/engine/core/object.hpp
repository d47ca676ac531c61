#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform and owned components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace vandrel::engine {

class Component;
class ObjectIndex;
class World;

class Object : public Trackable {
 public:
  Object(World& world, std::string name);
  ~Object();

  World& world() const { return world_; }
  Handle<Object> handle() const { return Handle<Object>(this); }

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Physics layer (0..31). Components hear of a change through onLayerChanged.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // False while the object is being built outside the world (a template before it is placed).
  bool inWorld() const { return inWorld_; }
  bool destroying() const { return destroying_; }
  // True from the moment a destroy of this object or of an ancestor is due (queued for the end of
  // the frame), so that services can stop reporting it before it is freed.
  bool destroyQueued() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t index) const;
  // A direct child by name, or a path of names joined by "/".
  Object* findChild(std::string_view path) const;
  // Creates a child object; it enters the world with its parent.
  Object& addChild(std::string name);
  // Moves this object under another parent (or to the scene root); keeps the world pose if asked.
  void setParent(Object* newParent, bool keepWorldPose = true);

  template <typename T, typename... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    static_cast<Component&>(ref).passes_ = detail::framePassesOf<T>();
    attach(std::move(owned));
    return ref;
  }

  template <typename T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // On this object, else on the nearest parent that has one.
  template <typename T>
  T* getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  // On this object or any descendant, depth first.
  template <typename T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = get<T>()) return t;
    for (auto& c : children_)
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class ObjectIndex;

  void attach(std::unique_ptr<Component> component);
  void removeComponent(Component& component);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool inWorld_ = false;
  bool destroying_ = false;
  bool destroyQueued_ = false;
  bool persistent_ = false;
  std::uint32_t nameSlot_ = 0;  // places in the world's index, while in the world
  std::uint32_t tagSlot_ = 0;
  Object* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vandrel::engine
