#include "engine/core/world.hpp"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/log.hpp"
#include "platform/services.hpp"

namespace vandrel::engine {

World::World(WorldOptions options) : scheduler_(time_), random_(options.seed) {
  if (options.services) {
    services_ = options.services;
  } else {
    ownedServices_ = std::make_unique<platform::Services>(platform::Services::fakes());
    services_ = ownedServices_.get();
  }
}

World::~World() {
  tearingDown_ = true;
  // Objects go first, with their callbacks, while the subsystems they use still exist.
  while (!roots_.empty()) destroyNow(*roots_.back());
  scheduler_.tick();  // sweeps what the dead owners left
  subsystems_.clear();
}

// ---------------------------------------------------------------- objects

Object& World::create(std::string name, Object* parent) {
  if (parent) return parent->addChild(std::move(name));
  return adopt(createDetached(std::move(name)));
}

std::unique_ptr<Object> World::createDetached(std::string name) {
  return std::make_unique<Object>(*this, std::move(name));
}

Object& World::adopt(std::unique_ptr<Object> object, Object* parent) {
  Object& ref = *object;
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  bool inWorld = parent ? parent->inWorld_ : true;
  setInWorld(ref, inWorld);
  if (inWorld) refreshSubtree(ref);
  return ref;
}

Object& World::instantiate(const Template& builder, std::string name, const glm::vec3& position,
                           const glm::quat& rotation, Object* parent) {
  auto root = createDetached(std::move(name));
  root->parent_ = parent;  // so that the builder sees the final hierarchy for world poses
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  root->parent_ = nullptr;
  glm::vec3 local = root->transform().localPosition();
  glm::quat localRotation = root->transform().localRotation();
  if (parent) {
    local = parent->transform().inverseTransformPoint(position);
    localRotation = glm::inverse(parent->transform().rotation()) * rotation;
  }
  root->transform().setLocalPosition(local);
  root->transform().setLocalRotation(localRotation);
  if (builder) {
    try {
      builder(*root);
    } catch (const std::exception& e) {
      platform::logError("engine", "template " + root->name() + " failed: " + e.what());
    }
  }
  return adopt(std::move(root), parent);
}

Object* World::instantiate(std::string_view templateName, const glm::vec3& position,
                           const glm::quat& rotation, Object* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    platform::logError("engine", "no template named " + std::string(templateName));
    return nullptr;
  }
  Template builder = it->second;  // the builder may register templates
  return &instantiate(builder, std::string(templateName), position, rotation, parent);
}

void World::registerTemplate(std::string name, Template builder) {
  templates_.insert_or_assign(std::move(name), std::move(builder));
}

bool World::hasTemplate(std::string_view name) const {
  return templates_.find(name) != templates_.end();
}

void World::destroy(Object& object, double delaySeconds) {
  if (delaySeconds > 0.0) {
    delayedDestroys_.emplace_back(object.handle(), time_.time + delaySeconds);
  } else {
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.handle());
  }
}

void World::destroy(Component& component) {
  componentDestroyQueue_.push_back(&component);
}

void World::markPersistent(Object& object) {
  Object* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

bool World::isPersistent(const Object& object) const {
  const Object* root = &object;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

std::unique_ptr<Object> World::release(Object& o) {
  auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &o; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Object> owned = std::move(*it);
  siblings.erase(it);
  o.parent_ = nullptr;
  return owned;
}

void World::setInWorld(Object& o, bool inWorld) {
  o.inWorld_ = inWorld;
  for (auto& c : o.children_) setInWorld(*c, inWorld);
}

// ---------------------------------------------------------------- lookups

void World::visit(const std::function<bool(Object&)>& f, bool includeInactive) const {
  std::function<bool(Object&)> walk = [&](Object& o) {
    if (!includeInactive && !o.activeSelf_) return true;
    if (!f(o)) return false;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!walk(*o.children_[i])) return false;
    return true;
  };
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!walk(*roots_[i])) return;
}

Object* World::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  Object* found = nullptr;
  visit([&](Object& o) {
    if (o.name_ != first) return true;
    Object* target = rest.empty() ? &o : o.findChild(rest);
    if (target && target->activeInHierarchy()) found = target;
    return !found;
  });
  return found;
}

Object* World::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  visit([&](Object& o) {
    if (o.tag_ == tag) found = &o;
    return !found;
  });
  return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  visit([&](Object& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// ---------------------------------------------------------------- activation

void World::registerComponent(Component& c) {
  components_.push_back(&c);
}

void World::refreshSubtree(Object& o) {
  Handle<Object> self = o.handle();
  bool active = o.inWorld_ && o.activeInHierarchy();
  for (std::size_t i = 0; self && i < o.components_.size(); ++i) refreshComponent(*o.components_[i], active);
  for (std::size_t i = 0; self && i < o.children_.size(); ++i) refreshSubtree(*o.children_[i]);
}

void World::refreshComponent(Component& c, bool objectActive) {
  if (c.destroyed_) return;
  Handle<Component> h(&c);
  if (objectActive && !c.created_) {
    c.created_ = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
    if (!h) return;
    objectActive = c.object_->inWorld_ && c.object_->activeInHierarchy();
  }
  bool effective = objectActive && c.enabled_ && !c.object_->destroying_;
  if (effective == c.notifiedEnabled_) return;
  c.notifiedEnabled_ = effective;
  if (effective) {
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (h && !c.started_) pendingStart_.push_back(h);
  } else {
    if (!objectActive) scheduler_.cancelRoutinesOf(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
  }
}

template <typename F>
void World::guarded(Component& c, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    platform::logError("engine", std::string(callback) + " of " + typeid(c).name() + " on " +
                                     c.object().name() + " failed: " + e.what());
  } catch (...) {
    platform::logError("engine", std::string(callback) + " on " + c.object().name() + " failed");
  }
}

// ---------------------------------------------------------------- frame loop

void World::setTimeScale(double scale) {
  time_.timeScale = std::max(0.0, scale);
}

template <typename F>
void World::forEachLive(F&& f) {
  // Components added during the pass wait for the next one.
  for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i].get();
    if (!c || !c->notifiedEnabled_ || !c->started_ || c->object_->destroying_) continue;
    f(*c);
  }
}

void World::runStarts() {
  // Starts may enable more components; those start in this same round.
  for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
    std::vector<Handle<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c || c->started_ || !c->notifiedEnabled_) continue;
      c->started_ = true;
      guarded(*c, "onStart", [&] { c->onStart(); });
    }
  }
}

void World::tick(double realDeltaSeconds) {
  double realDt = std::max(0.0, realDeltaSeconds);
  time_.unscaledDeltaTime = realDt;
  time_.realtime += realDt;
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_.beginFrame(router_);
  runStarts();

  fixedAccumulator_ += time_.deltaTime;
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    forEachLive([&](Component& c) { guarded(c, "onFixedUpdate", [&] { c.onFixedUpdate(); }); });
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    ++time_.fixedStepCount;
    runStarts();
  }

  forEachLive([&](Component& c) { guarded(c, "onUpdate", [&] { c.onUpdate(); }); });
  scheduler_.tick();
  processDelayedDestroys();
  runStarts();
  forEachLive([&](Component& c) { guarded(c, "onLateUpdate", [&] { c.onLateUpdate(); }); });
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->lateFrame();
  endOfFrame();
}

void World::processDelayedDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->first) {
      it = delayedDestroys_.erase(it);
    } else if (time_.time >= it->second) {
      it->first.get()->destroyQueued_ = true;
      destroyQueue_.push_back(it->first);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
}

void World::endOfFrame() {
  // Destroy callbacks may queue more destroys; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.get();
      if (!c || c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->notifiedEnabled_) {
        c->notifiedEnabled_ = false;
        guarded(*c, "onDisable", [&] { c->onDisable(); });
      }
      if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      if (h) h.get()->object().removeComponent(*h.get());
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects)
      if (Object* o = h.get()) destroyNow(*o);
  }
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    performSceneLoad(index);
  }
  std::erase_if(components_, [](const Handle<Component>& h) { return !h; });
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->endOfFrame();
}

void World::runDestroyCallbacks(Object& o) {
  o.destroying_ = true;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.notifiedEnabled_) {
      c.notifiedEnabled_ = false;
      guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    scheduler_.cancelCallsOf(c);
    scheduler_.cancelRoutinesOf(c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) runDestroyCallbacks(*o.children_[i]);
}

void World::destroyNow(Object& o) {
  Handle<Object> h = o.handle();
  if (!o.destroying_) runDestroyCallbacks(o);
  if (Object* alive = h.get()) {
    std::unique_ptr<Object> owned = release(*alive);
    owned.reset();
  }
}

// ---------------------------------------------------------------- scenes

bool World::loadScene(int buildIndex) {
  if (!scenes_.at(buildIndex)) {
    platform::logError("engine", "no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

bool World::loadScene(std::string_view name) {
  int index = scenes_.indexOf(name);
  if (index < 0) {
    platform::logError("engine", "no scene named " + std::string(name));
    return false;
  }
  return loadScene(index);
}

bool World::loadSceneNow(int buildIndex) {
  if (!scenes_.at(buildIndex)) return false;
  performSceneLoad(buildIndex);
  return true;
}

void World::performSceneLoad(int index) {
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->beforeSceneLoad();
  std::vector<Handle<Object>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r->handle());
  for (auto& h : doomed)
    if (Object* o = h.get()) destroyNow(*o);
  delayedDestroys_.clear();
  activeScene_ = index;
  const SceneEntry* scene = scenes_.at(index);
  platform::logInfo("engine", "scene " + scene->name + " (" + std::to_string(index) + ") loaded");
  try {
    scene->build(*this);
  } catch (const std::exception& e) {
    platform::logError("engine", "building scene " + scene->name + " failed: " + e.what());
  }
}

std::string World::activeSceneName() const {
  const SceneEntry* s = scenes_.at(activeScene_);
  return s ? s->name : std::string();
}

std::size_t World::liveComponentCount() const {
  return std::count_if(components_.begin(), components_.end(),
                       [](const Handle<Component>& h) { return bool(h); });
}

}  // namespace vandrel::engine
