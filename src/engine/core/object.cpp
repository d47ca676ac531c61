/*
 * Keeps the object tree and tells the world about each change to it. An object owns its children
 * and components, while parent_ is only a back link. Changes made outside the world just set
 * fields; once inWorld_ is set they are also noted with the world, which then refreshes the
 * affected subtree or component. Names and tags go through the world's index first, because it
 * finds an object by its old key.
 */
#include "engine/core/object.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Components go before children, as members would.
  components_.clear();
  // Children go while this object is still whole, and the index entry goes last, since removing it
  // needs name_, tag_ and both slots.
  children_.clear();
  if (inWorld_) world_.index_.remove(*this);
}

void Object::setName(std::string name) {
  if (inWorld_) world_.index_.rename(*this, name);
  name_ = std::move(name);
}

void Object::setTag(std::string tag) {
  if (inWorld_) world_.index_.retag(*this, tag);
  tag_ = std::move(tag);
}

void Object::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  // Walks by index and rereads the size, so a component added by a handler does not break the
  // loop.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    guarded(c, "onLayerChanged", [&] { c->onLayerChanged(); });
  }
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!inWorld_) return;
  world_.noteObjectChanged(*this);
  world_.refreshSubtree(*this);
}

bool Object::destroyQueued() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->destroyQueued_ || o->destroying_) return true;
  return false;
}

Object* Object::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::findChild(std::string_view path) const {
  const Object* current = this;
  // For "a/b", the first pass finds child "a" and leaves "b", and the second searches under "a".
  // Among children of the same name the first wins, with no return to try the others. An empty
  // path gives this object itself.
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& c : current->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

Object& Object::addChild(std::string name) {
  auto child = std::make_unique<Object>(world_, std::move(name));
  child->parent_ = this;
  child->transform_.invalidate();
  Object& ref = *child;
  children_.push_back(std::move(child));
  if (inWorld_) {
    world_.setInWorld(ref, true);
    world_.noteObjectChanged(ref);
    world_.refreshSubtree(ref);
  }
  return ref;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // a cycle: refused
  // Read before the parent changes, because these values are put back after the move when
  // keepWorldPose is set.
  glm::vec3 position = transform_.position();
  glm::quat rotation = transform_.rotation();
  if (inWorld_) world_.noteObjectChanged(*this);
  // Takes ownership from the current holder. With no pointer returned, the function leaves before
  // parent_ is touched.
  std::unique_ptr<Object> self = world_.release(*this);
  if (!self) return;
  parent_ = newParent;
  transform_.invalidate();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    world_.roots_.push_back(std::move(self));
  }
  if (keepWorldPose) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
  }
  // The scene root counts as inside the world; under a parent that is outside it, the whole object
  // leaves the world too.
  bool inWorld = newParent ? newParent->inWorld_ : true;
  if (inWorld != inWorld_) world_.setInWorld(*this, inWorld);
  if (!inWorld_) return;
  world_.noteObjectChanged(*this);
  world_.refreshSubtree(*this);
}

void Object::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.registerComponent(c);
  // Registration above happens even for an object outside the world; only the change note and the
  // refresh need it to be inside.
  if (!inWorld_) return;
  world_.noteComponentChanged(c);
  world_.refreshComponent(c, activeInHierarchy());
}

void Object::removeComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace vandrel::engine
