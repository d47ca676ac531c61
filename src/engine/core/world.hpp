#pragma once
// The world: owns the scene objects, the subsystems, the clock and the scheduler, and runs the
// frame loop. One world per game.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/random.hpp"
#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_index.hpp"
#include "engine/core/pass_list.hpp"
#include "engine/core/scene_list.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/time.hpp"

namespace vandrel::platform {
struct Services;  // platform/services.hpp, for the files that reach a service
}

namespace vandrel::engine {

// A named builder of an object tree: it fills the root it is given.
using Template = std::function<void(Object& root)>;

struct WorldOptions {
  platform::Services* services = nullptr;  // not owned; fakes are made when absent
  std::uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects
  // A new active root object (or child of parent) in the world.
  Object& create(std::string name, Object* parent = nullptr);
  // An object outside the world: fill it, then adopt it; its components wake up on adoption.
  std::unique_ptr<Object> createDetached(std::string name);
  Object& adopt(std::unique_ptr<Object> object, Object* parent = nullptr);
  // Builds a copy of a template at a pose, under a parent or at the root.
  Object& instantiate(const Template& builder, std::string name, const glm::vec3& position = glm::vec3(0.0f),
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0), Object* parent = nullptr);
  // The same for a registered template; nullptr (with a log line) when it is unknown.
  Object* instantiate(std::string_view templateName, const glm::vec3& position = glm::vec3(0.0f),
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0), Object* parent = nullptr);
  void registerTemplate(std::string name, Template builder);
  bool hasTemplate(std::string_view name) const;

  // Queues the object (with its children) to be destroyed at the end of this frame, or at the
  // end of the frame in which delaySeconds of game time have passed.
  void destroy(Object& object, double delaySeconds = 0.0);
  // Queues one component to be removed at the end of the frame.
  void destroy(Component& component);
  // Keeps the object's root across scene loads.
  void markPersistent(Object& object);
  bool isPersistent(const Object& object) const;

  // ---- lookups at the moment of use (active objects only; by index, not by a walk)
  // The first in depth-first order, as a walk over the scene would meet them.
  Object* find(std::string_view nameOrPath) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // The same objects as findAllWithTag (or as findAllNamed), in no particular order, and with no
  // list made.
  template <typename F>
  void forEachWithTag(std::string_view tag, F&& f) const {
    for (Object* o : index_.tagged(tag))
      if (o->activeInHierarchy()) f(*o);
  }
  template <typename F>
  void forEachNamed(std::string_view name, F&& f) const {
    for (Object* o : index_.named(name))
      if (o->activeInHierarchy()) f(*o);
  }
  // Every object in the world with that name (active ones, or all), in depth-first order.
  std::vector<Object*> findAllNamed(std::string_view name, bool includeInactive = false) const;
  // Whether a depth-first walk over the scene meets a before b.
  bool visitsBefore(const Object& a, const Object& b) const;
  template <typename T>
  T* findComponent() const {
    T* found = nullptr;
    visit([&](Object& o) {
      if (!found) found = o.get<T>();
      return !found;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    visit([&](Object& o) {
      for (T* t : o.getAll<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Depth first over active objects (or all with includeInactive); f returns false to stop.
  void visit(const std::function<bool(Object&)>& f, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  // ---- scenes
  SceneList& scenes() { return scenes_; }
  const SceneList& scenes() const { return scenes_; }
  int sceneCount() const { return scenes_.count(); }
  // Loads at the end of this frame; false (and nothing queued) for an unknown scene.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  // Loads at once; for start-up and tests, never from inside a callback.
  bool loadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;

  // ---- time
  const Time& time() const { return time_; }
  double timeScale() const { return time_.timeScale; }
  void setTimeScale(double scale);
  Scheduler& scheduler() { return scheduler_; }

  // ---- input
  Input& input() { return input_; }
  void setPointerRouter(PointerRouter* router) { router_ = router; }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  base::Random& random() { return random_; }

  // The game asks to end (the quit confirmation); the platform's frame loop ends after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  platform::Services& services() { return *services_; }

  // ---- subsystems, made on first use
  template <typename T>
  T& subsystem() {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    if (it != subsystemIndex_.end()) return static_cast<T&>(*subsystems_[it->second].system);
    addSubsystem(std::make_unique<T>(*this));
    subsystemIndex_.emplace(std::type_index(typeid(T)), subsystems_.size() - 1);
    return static_cast<T&>(*subsystems_.back().system);
  }
  template <typename T>
  T* findSubsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(subsystems_[it->second].system.get());
  }

  // ---- the frame loop
  // One frame of realDeltaSeconds of real time: input, first frames, fixed steps, updates,
  // timers and routines, late updates, then destroys and scene loads.
  void tick(double realDeltaSeconds);
  // Components on objects in the world.
  std::size_t liveComponentCount() const;
  // Components the update pass calls (enabled, started, declaring onUpdate).
  std::size_t updatingComponentCount() const { return updatePass_.size(); }

 private:
  friend class Object;
  friend class Component;

  void registerComponent(Component& c);
  // Tell the subsystems (see Subsystem::objectChanged and componentChanged).
  void noteObjectChanged(Object& o);
  void noteComponentChanged(Component& c);
  void refreshSubtree(Object& o);
  void refreshComponent(Component& c, bool objectActive);
  void setInWorld(Object& o, bool inWorld);
  // Lists the component in (or takes it out of) the passes it declares, by whether it can run.
  void updatePasses(Component& c);
  void leavePasses(Component& c);
  void runStarts();
  void runPass(PassList& pass, const char* callback, void (Component::*call)());
  void processDelayedDestroys();
  void endOfFrame();
  void destroyNow(Object& o);
  void runDestroyCallbacks(Object& o);
  void performSceneLoad(int index);
  std::unique_ptr<Object> release(Object& o);

  std::unique_ptr<platform::Services> ownedServices_;
  platform::Services* services_;
  Time time_;
  Scheduler scheduler_;
  Input input_;
  Screen screen_;
  base::Random random_;
  PointerRouter* router_ = nullptr;
  // A subsystem and the names its hooks are logged under when they fail.
  struct SubsystemSlot {
    std::unique_ptr<Subsystem> system;
    std::string fixedStep, lateFrame, endOfFrame, beforeSceneLoad;
  };
  void addSubsystem(std::unique_ptr<Subsystem> system);
  template <typename F>
  void forEachSubsystem(std::string SubsystemSlot::*hook, F&& f);

  std::vector<SubsystemSlot> subsystems_;
  std::map<std::type_index, std::size_t> subsystemIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
  ObjectIndex index_;
  std::uint64_t nextComponentOrder_ = 1;
  PassList fixedUpdatePass_;
  PassList updatePass_;
  PassList lateUpdatePass_;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<std::pair<Handle<Object>, double>> delayedDestroys_;
  std::map<std::string, Template, std::less<>> templates_;
  SceneList scenes_;
  int activeScene_ = -1;
  bool quitRequested_ = false;
  int pendingScene_ = -1;
  double fixedAccumulator_ = 0.0;
  bool tearingDown_ = false;
};

}  // namespace vandrel::engine
