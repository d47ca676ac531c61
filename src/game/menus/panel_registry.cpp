/*
 * Keeps a canvas's controllers in two indexes, a list searched by name and a map keyed by type;
 * `registerPanel` climbs from any part to the registry above it and does nothing when there is
 * none.
 */
#include "game/menus/panel_registry.hpp"

#include "base/log.hpp"

namespace vandrel::game {

void PanelRegistry::add(std::string name, engine::Component& controller) {
  if (find(name)) {
    base::logWarning("ui", "panel family registered twice: " + name);
    return;
  }
  // `typeid` on the reference yields the controller's actual class, not `engine::Component`, which
  // is what lets `get<T>()` cast back with a plain `static_cast`. `emplace` leaves an existing
  // entry alone, so the first controller of a shared type stays the one found by type.
  byType_.emplace(std::type_index(typeid(controller)), engine::Handle<engine::Component>(&controller));
  families_.push_back({std::move(name), &controller});
}

engine::Component* PanelRegistry::find(std::string_view name) const {
  for (const Family& f : families_)
    if (f.name == name) return f.controller.get();
  return nullptr;
}

std::vector<std::string> PanelRegistry::names() const {
  std::vector<std::string> out;
  for (const Family& f : families_) out.push_back(f.name);
  return out;
}

PanelRegistry* panelRegistry(const engine::Object& part) {
  return part.getInParent<PanelRegistry>();
}

void registerPanel(const engine::Object& part, std::string name, engine::Component& controller) {
  if (PanelRegistry* r = panelRegistry(part)) r->add(std::move(name), controller);
}

}  // namespace vandrel::game
