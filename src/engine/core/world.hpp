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

#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_list.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/time.hpp"
#include "engine/util/random.hpp"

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

  // ---- lookups at the moment of use (active objects only)
  Object* find(std::string_view nameOrPath) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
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

  Random& random() { return random_; }

  // The game asks to end (the quit confirmation); the platform's frame loop ends after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  platform::Services& services() { return *services_; }

  // ---- subsystems, made on first use
  template <typename T>
  T& subsystem() {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    if (it != subsystemIndex_.end()) return static_cast<T&>(*subsystems_[it->second]);
    subsystems_.push_back(std::make_unique<T>(*this));
    subsystemIndex_.emplace(std::type_index(typeid(T)), subsystems_.size() - 1);
    return static_cast<T&>(*subsystems_.back());
  }
  template <typename T>
  T* findSubsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(subsystems_[it->second].get());
  }

  // ---- the frame loop
  // One frame of realDeltaSeconds of real time: input, first frames, fixed steps, updates,
  // timers and routines, late updates, then destroys and scene loads.
  void tick(double realDeltaSeconds);
  std::size_t liveComponentCount() const;

 private:
  friend class Object;
  friend class Component;

  void registerComponent(Component& c);
  void refreshSubtree(Object& o);
  void refreshComponent(Component& c, bool objectActive);
  void setInWorld(Object& o, bool inWorld);
  void runStarts();
  template <typename F>
  void forEachLive(F&& f);
  template <typename F>
  void guarded(Component& c, const char* callback, F&& f);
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
  Random random_;
  PointerRouter* router_ = nullptr;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::map<std::type_index, std::size_t> subsystemIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Handle<Component>> components_;  // creation order: the order of every callback pass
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
