/*
 * Runs a tree of objects and their components frame by frame, and is the one place that changes
 * their life-cycle state. Adopting a tree indexes it, tells the subsystems and then refreshes
 * every component, which leads to onCreate, onEnable and a queued start; only started components
 * enter the pass lists. Within a frame, tick runs starts, fixed steps, updates, timers and late
 * updates, and leaves destruction and scene loads to endOfFrame. Callbacks can change almost
 * anything here, so the code holds handles across them, loops by index and sets each flag before
 * the call that may look at it.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "base/log.hpp"
#include "engine/core/guard.hpp"
#include "platform/services.hpp"

namespace vandrel::engine {

// The scheduler is built from time_, so Time must stay declared before Scheduler in the class:
// members are initialised in declaration order, whatever the order written here.
World::World(WorldOptions options) : scheduler_(time_), random_(options.seed) {
  if (options.services) {
    // The caller keeps ownership, so its services must outlive the world; ownedServices_ stays
    // empty in this case.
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
  // Cleared by hand rather than left to member destruction, so that a subsystem's destructor still
  // finds the rest of the world's members alive.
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

// Takes ownership and attaches the tree as the last sibling, which also puts it last in walk
// order. Under a parent that is itself detached nothing wakes up: the tree stays out of the index
// and gets no callbacks until the topmost detached object is adopted.
Object& World::adopt(std::unique_ptr<Object> object, Object* parent) {
  Object& ref = *object;
  ref.parent_ = parent;
  ref.transform_.invalidate();
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  bool inWorld = parent ? parent->inWorld_ : true;
  // Indexing comes before the refresh, so an onCreate in the new tree can already find its own
  // object and its siblings by name or tag.
  setInWorld(ref, inWorld);
  if (inWorld) {
    noteObjectChanged(ref);
    refreshSubtree(ref);
  }
  return ref;
}

Object& World::instantiate(const Template& builder, std::string name, const glm::vec3& position,
                           const glm::quat& rotation, Object* parent) {
  auto root = createDetached(std::move(name));
  root->parent_ = parent;  // so that the builder sees the final hierarchy for world poses
  root->transform_.invalidate();
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  root->parent_ = nullptr;
  root->transform_.invalidate();
  glm::vec3 local = root->transform().localPosition();
  glm::quat localRotation = root->transform().localRotation();
  if (parent) {
    // The pose is given in world space but stored relative to the parent. With an unrotated,
    // unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes the local position (2, 0,
    // 0).
    local = parent->transform().inverseTransformPoint(position);
    localRotation = glm::inverse(parent->transform().rotation()) * rotation;
  }
  root->transform().setLocalPosition(local);
  root->transform().setLocalRotation(localRotation);
  // The builder fills the tree while it is still detached, so components it adds get onCreate and
  // onEnable from adopt, once the whole tree is there.
  if (builder) guarded(nullptr, "template " + root->name(), [&] { builder(*root); });
  return adopt(std::move(root), parent);
}

Object* World::instantiate(std::string_view templateName, const glm::vec3& position,
                           const glm::quat& rotation, Object* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    base::logError("engine", "no template named " + std::string(templateName));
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

// The delay counts in scaled game time: at time 10 a delay of 2 falls due at 12, and a time scale
// of 0 holds it back. A zero or negative delay joins this frame's queue. Only a destroy that is
// due sets destroyQueued_, so an object with a delay still pending does not carry the flag.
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

// Only the root carries the flag, because scene loads destroy whole root trees. Marking a child
// therefore keeps its entire tree, and isPersistent climbs in the same way to give one answer for
// all of it.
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

// Detaches the object from its owner's list and hands over ownership, or gives nullptr when the
// list does not hold it. The erase keeps the remaining siblings in order, which the depth-first
// order of lookups rests on.
std::unique_ptr<Object> World::release(Object& o) {
  auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &o; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Object> owned = std::move(*it);
  siblings.erase(it);
  o.parent_ = nullptr;
  o.transform_.invalidate();
  return owned;
}

// Index entries change only where the flag flips, so repeated calls cannot add an object twice.
// The children are visited even when this object already has the right state.
void World::setInWorld(Object& o, bool inWorld) {
  if (o.inWorld_ != inWorld) {
    if (inWorld)
      index_.add(o);
    else
      index_.remove(o);
    o.inWorld_ = inWorld;
  }
  for (auto& c : o.children_) setInWorld(*c, inWorld);
}

// ---------------------------------------------------------------- lookups

void World::visit(const std::function<bool(Object&)>& f, bool includeInactive) const {
  std::function<bool(Object&)> walk = [&](Object& o) {
    // Returning true here means "go on with the next sibling": the whole subtree is skipped. That
    // is why activeSelf_ is enough, as no object below an inactive ancestor is ever reached.
    if (!includeInactive && !o.activeSelf_) return true;
    if (!f(o)) return false;
    // The size is read again on each turn because f may add children, which could reallocate the
    // vector and break an iterator.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!walk(*o.children_[i])) return false;
    return true;
  };
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!walk(*roots_[i])) return;
}

namespace {

// The place of an object among its siblings (or among the roots).
std::size_t siblingIndex(const Object& o, const std::vector<std::unique_ptr<Object>>& roots) {
  const Object* parent = o.parent();
  std::size_t n = parent ? parent->childCount() : roots.size();
  for (std::size_t i = 0; i < n; ++i)
    if ((parent ? parent->child(i) : roots[i].get()) == &o) return i;
  return n;
}

}  // namespace

// Compares the two root-to-object paths at the first place they differ. For R/A/X and R/B the walk
// stops at depth 1 and the order of A and B under R decides; X plays no part. When even the roots
// differ, their order in roots_ decides.
bool World::visitsBefore(const Object& a, const Object& b) const {
  // An object does not come before itself; std::sort needs this strict ordering from its
  // comparator.
  if (&a == &b) return false;
  std::vector<const Object*> pathA, pathB;  // root first
  for (const Object* o = &a; o; o = o->parent_) pathA.push_back(o);
  for (const Object* o = &b; o; o = o->parent_) pathB.push_back(o);
  std::reverse(pathA.begin(), pathA.end());
  std::reverse(pathB.begin(), pathB.end());
  std::size_t depth = 0;
  while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth]) ++depth;
  if (depth == pathA.size()) return true;  // a is an ancestor of b: a walk meets it first
  if (depth == pathB.size()) return false;
  return siblingIndex(*pathA[depth], roots_) < siblingIndex(*pathB[depth], roots_);
}

std::vector<Object*> World::findAllNamed(std::string_view name, bool includeInactive) const {
  std::vector<Object*> out;
  for (Object* o : index_.named(name))
    if (includeInactive || o->activeInHierarchy()) out.push_back(o);
  // The index promises no order, so the matches are sorted into walk order afterwards. Each
  // comparison climbs both parent chains and scans siblings, a cost that grows with the matches
  // and not with the whole scene.
  std::sort(out.begin(), out.end(), [this](Object* a, Object* b) { return visitsBefore(*a, *b); });
  return out;
}

namespace {

// The first of the candidates a depth-first walk meets among those that pass.
template <typename Pass>
Object* firstInWalk(const World& world, const std::vector<Object*>& candidates, Pass&& pass) {
  Object* first = nullptr;
  for (Object* o : candidates) {
    Object* found = pass(*o);
    // Keeps the candidate itself, not what pass returned, since the two differ for a path lookup.
    // One run over the candidates finds the minimum without sorting.
    if (found && (!first || world.visitsBefore(*o, *first))) first = o;
  }
  return first;
}

}  // namespace

// Splits at the first slash: "Menu/Play" looks for objects named "Menu", at any depth, and then
// for "Play" below them. Without a slash the whole text is the name and rest is empty; "Menu/"
// also leaves rest empty and finds "Menu" itself.
Object* World::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  auto target = [&](Object& o) -> Object* {
    if (!o.activeInHierarchy()) return nullptr;
    Object* t = rest.empty() ? &o : o.findChild(rest);
    // Both ends must be active. A head without an active target fails here, so a later object of
    // the same name can still supply the path.
    return t && t->activeInHierarchy() ? t : nullptr;
  };
  Object* head = firstInWalk(*this, index_.named(first), target);
  // The search returned the head of the path, so the target below it is resolved once more.
  return head ? target(*head) : nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
  return firstInWalk(*this, index_.tagged(tag),
                     [](Object& o) { return o.activeInHierarchy() ? &o : nullptr; });
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  forEachWithTag(tag, [&](Object& o) { out.push_back(&o); });
  std::sort(out.begin(), out.end(), [this](Object* a, Object* b) { return visitsBefore(*a, *b); });
  return out;
}

// ---------------------------------------------------------------- activation

void World::registerComponent(Component& c) {
  // Orders are handed out once and never reused. They are the keys of the pass lists, and they let
  // a pass tell components made after it began.
  c.order_ = nextComponentOrder_++;
}

void World::noteObjectChanged(Object& o) {
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->objectChanged(o);
}

void World::noteComponentChanged(Component& c) {
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i].system->componentChanged(c);
}

// Refreshes an object's components first and then its children, so a parent's onCreate and
// onEnable run before those below it. The handle is tested on every turn because any callback may
// have removed the object whose vectors are being read.
void World::refreshSubtree(Object& o) {
  Handle<Object> self = o.handle();
  bool active = o.inWorld_ && o.activeInHierarchy();
  for (std::size_t i = 0; self && i < o.components_.size(); ++i) refreshComponent(*o.components_[i], active);
  for (std::size_t i = 0; self && i < o.children_.size(); ++i) refreshSubtree(*o.children_[i]);
}

// Brings one component's callbacks in line with its present state, and does nothing when it has
// already been told. onCreate runs once, when the object is first active in the world, even if the
// component itself is disabled; onEnable also needs enabled_.
void World::refreshComponent(Component& c, bool objectActive) {
  if (c.destroyed_) return;
  Handle<Component> h(&c);
  if (objectActive && !c.created_) {
    c.created_ = true;
    guarded(&c, "onCreate", [&] { c.onCreate(); });
    if (!h) return;
    // onCreate may have deactivated or moved its own object, so the caller's answer is out of date
    // and is worked out again.
    objectActive = c.object_->inWorld_ && c.object_->activeInHierarchy();
  }
  bool effective = objectActive && c.enabled_ && !c.object_->destroying_;
  if (effective == c.notifiedEnabled_) return;
  // Set before any callback, so a nested refresh, such as onEnable switching its own component
  // off, compares against the new state and sends the matching onDisable.
  c.notifiedEnabled_ = effective;
  updatePasses(c);
  noteComponentChanged(c);
  if (effective) {
    guarded(&c, "onEnable", [&] { c.onEnable(); });
    // A component toggled before its start can be queued more than once; runStarts skips the spare
    // entries.
    if (h && !c.started_) pendingStart_.push_back(h);
  } else {
    // Routines survive when only the component is disabled, and are cancelled when its object is
    // inactive or outside the world.
    if (!objectActive) scheduler_.cancelRoutinesOf(c);
    guarded(&c, "onDisable", [&] { c.onDisable(); });
  }
}

// Membership follows from the flags, so this is called after each change to them and does nothing
// if the answer is the same. inPasses_ stops a component from being listed twice.
void World::updatePasses(Component& c) {
  bool runs = c.passes_ && c.notifiedEnabled_ && c.started_ && !c.destroyed_ && !c.object_->destroying_;
  if (runs == c.inPasses_) return;
  if (!runs) return leavePasses(c);
  c.inPasses_ = true;
  if (c.passes_ & kFixedUpdatePass) fixedUpdatePass_.insert(c, c.order_);
  if (c.passes_ & kUpdatePass) updatePass_.insert(c, c.order_);
  if (c.passes_ & kLateUpdatePass) lateUpdatePass_.insert(c, c.order_);
}

void World::leavePasses(Component& c) {
  if (!c.inPasses_) return;
  c.inPasses_ = false;
  if (c.passes_ & kFixedUpdatePass) fixedUpdatePass_.remove(c.order_);
  if (c.passes_ & kUpdatePass) updatePass_.remove(c.order_);
  if (c.passes_ & kLateUpdatePass) lateUpdatePass_.remove(c.order_);
}

// ---------------------------------------------------------------- subsystems

void World::addSubsystem(std::unique_ptr<Subsystem> system) {
  // The type name has to be read before the pointer is moved from. The labels are built once here,
  // so the hooks need not join strings every frame.
  std::string type = readableTypeName(typeid(*system));
  subsystems_.push_back(SubsystemSlot{std::move(system), "fixedStep of " + type, "lateFrame of " + type,
                                      "endOfFrame of " + type, "beforeSceneLoad of " + type});
}

template <typename F>
void World::forEachSubsystem(std::string SubsystemSlot::*hook, F&& f) {
  // By index: a hook may make another subsystem.
  for (std::size_t i = 0; i < subsystems_.size(); ++i) {
    // The subsystem lives on the heap behind its slot, so this reference stays valid if f adds
    // another one and the vector grows.
    Subsystem& system = *subsystems_[i].system;
    guarded(nullptr, subsystems_[i].*hook, [&] { f(system); });
  }
}

// ---------------------------------------------------------------- frame loop

void World::setTimeScale(double scale) {
  time_.timeScale = std::max(0.0, scale);
}

void World::runPass(PassList& pass, const char* callback, void (Component::*call)()) {
  // Components made during the pass wait for the next one.
  pass.run(nextComponentOrder_, [&](Component& c) {
    // An earlier callback in the same pass may have disabled this component or begun destroying
    // its object, so the state is checked again just before the call.
    if (!c.notifiedEnabled_ || !c.started_ || c.object_->destroying_) return;
    guarded(&c, callback, [&] { (c.*call)(); });
  });
}

void World::runStarts() {
  // Starts may enable more components; those start in this same round.
  for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
    std::vector<Handle<Component>> batch;
    // Swapping leaves pendingStart_ empty for handles that the callbacks below add; pushing into
    // the vector being walked would break the loop. Whatever is left after eight rounds waits for
    // the next runStarts.
    batch.swap(pendingStart_);
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c || c->started_ || !c->notifiedEnabled_) continue;
      // Must precede updatePasses, which lists only started components, and onStart, so that a
      // nested refresh does not queue the start again.
      c->started_ = true;
      updatePasses(*c);
      guarded(c, "onStart", [&] { c->onStart(); });
    }
  }
}

void World::tick(double realDeltaSeconds) {
  double realDt = std::max(0.0, realDeltaSeconds);
  time_.unscaledDeltaTime = realDt;
  time_.realtime += realDt;
  // The cap applies before the scale: with a maximum of 0.1, a real delta of 0.5 at scale 2 gives
  // 0.2. It bounds how many fixed steps a long stall can cause, while realtime still advances by
  // the full 0.5.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_.beginFrame(router_);
  runStarts();

  fixedAccumulator_ += time_.deltaTime;
  // Spends game time in whole steps and carries the rest over: with a step of 0.02, a delta of
  // 0.05 runs two steps and leaves 0.01. The small tolerance keeps rounding errors from pushing a
  // step that is just due into the next frame.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    runPass(fixedUpdatePass_, "onFixedUpdate", &Component::onFixedUpdate);
    double dt = time_.fixedDeltaTime;
    forEachSubsystem(&SubsystemSlot::fixedStep, [&](Subsystem& s) { s.fixedStep(dt); });
    time_.inFixedStep = false;
    ++time_.fixedStepCount;
    // Components enabled during this step get onStart before the next step, so they can take part
    // in it.
    runStarts();
  }

  runPass(updatePass_, "onUpdate", &Component::onUpdate);
  scheduler_.tick();
  processDelayedDestroys();
  runStarts();
  runPass(lateUpdatePass_, "onLateUpdate", &Component::onLateUpdate);
  forEachSubsystem(&SubsystemSlot::lateFrame, [](Subsystem& s) { s.lateFrame(); });
  endOfFrame();
}

// Moves due entries to the queue that endOfFrame empties later in the same frame, and drops those
// whose object is already gone. No callback runs here, so the iterators hold.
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
    // The queue is taken away whole, so a callback that queues more components fills a fresh one,
    // which the outer loop then handles.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.get();
      if (!c || c->destroyed_) continue;
      // Marked first, so a second entry for the same component is skipped and refreshComponent
      // leaves it alone from now on.
      c->destroyed_ = true;
      leavePasses(*c);
      if (c->object_->inWorld_) noteComponentChanged(*c);
      if (c->notifiedEnabled_) {
        c->notifiedEnabled_ = false;
        guarded(c, "onDisable", [&] { c->onDisable(); });
      }
      // onDestroy pairs with onCreate: a component that never woke up gets neither.
      if (c->created_) guarded(c, "onDestroy", [&] { c->onDestroy(); });
      if (h) h.get()->object().removeComponent(*h.get());
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects)
      if (Object* o = h.get()) destroyNow(*o);
  }
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    // Reset before the load, so a scene whose builder asks for another scene keeps that request.
    // It is served at the end of the next frame, as this test runs once per frame.
    pendingScene_ = -1;
    performSceneLoad(index);
  }
  forEachSubsystem(&SubsystemSlot::endOfFrame, [](Subsystem& s) { s.endOfFrame(); });
}

// Ends the object's own components and then its children, while the tree is still whole and in
// place, so callbacks can reach relatives. Nothing is freed here.
void World::runDestroyCallbacks(Object& o) {
  o.destroying_ = true;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    leavePasses(c);
    if (o.inWorld_) noteComponentChanged(c);
    if (c.notifiedEnabled_) {
      c.notifiedEnabled_ = false;
      guarded(&c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.created_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
    // Cancelled after onDestroy, so calls or routines begun in that last callback go too.
    scheduler_.cancelCallsOf(c);
    scheduler_.cancelRoutinesOf(c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) runDestroyCallbacks(*o.children_[i]);
}

// Runs the callbacks first and frees the tree afterwards. The handle covers callbacks that already
// removed the object, and destroying_ keeps a nested call from running them twice.
void World::destroyNow(Object& o) {
  Handle<Object> h = o.handle();
  if (o.inWorld_) noteObjectChanged(o);
  if (!o.destroying_) runDestroyCallbacks(o);
  if (Object* alive = h.get()) {
    std::unique_ptr<Object> owned = release(*alive);
    owned.reset();
  }
}

// ---------------------------------------------------------------- scenes

bool World::loadScene(int buildIndex) {
  if (!scenes_.at(buildIndex)) {
    base::logError("engine", "no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // A later request in the same frame replaces this one. An unknown scene returns above and leaves
  // an earlier request standing.
  pendingScene_ = buildIndex;
  return true;
}

bool World::loadScene(std::string_view name) {
  int index = scenes_.indexOf(name);
  if (index < 0) {
    base::logError("engine", "no scene named " + std::string(name));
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
  forEachSubsystem(&SubsystemSlot::beforeSceneLoad, [](Subsystem& s) { s.beforeSceneLoad(); });
  // Collected as handles first, since destroying a root changes roots_ and its callbacks may
  // remove others on the list.
  std::vector<Handle<Object>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r->handle());
  for (auto& h : doomed)
    if (Object* o = h.get()) destroyNow(*o);
  delayedDestroys_.clear();
  // Set before the build, so the scene's builder already sees its own index and name as active.
  activeScene_ = index;
  const SceneEntry* scene = scenes_.at(index);
  base::logInfo("engine", "scene " + scene->name + " (" + std::to_string(index) + ") loaded");
  guarded(nullptr, "building scene " + scene->name, [&] { scene->build(*this); });
}

std::string World::activeSceneName() const {
  const SceneEntry* s = scenes_.at(activeScene_);
  return s ? s->name : std::string();
}

std::size_t World::liveComponentCount() const {
  std::size_t count = 0;
  visit(
      [&](Object& o) {
        count += o.components_.size();
        return true;
      },
      true);
  return count;
}

}  // namespace vandrel::engine
