#pragma once
// Base of every behaviour. A component declares only the callbacks it needs.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/collision.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace vandrel::engine {

class Object;
class Transform;
class World;

using TimerId = std::uint64_t;

// The frame passes a component type takes part in: those whose callback it declares.
enum FramePass : std::uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };

class Component : public Trackable {
 public:
  Component() = default;
  virtual ~Component();

  Object& object() const { return *object_; }
  World& world() const;
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy and in the world.
  bool isActiveAndEnabled() const;

  // Called once, the first time the object is active in the world (fields are set by then).
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Once, before the first update after the component became active and enabled.
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onTriggerStay(Object& /*other*/) {}
  virtual void onTriggerExit(Object& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}
  virtual void onLayerChanged() {}

  // Delayed and repeating calls belong to this component: they die with it, and keep running
  // while its object is inactive. Game-time calls stand still at time scale 0.
  TimerId invoke(double delaySeconds, std::function<void()> call);
  TimerId invokeRealtime(double delaySeconds, std::function<void()> call);
  TimerId invokeRepeating(double firstDelay, double interval, std::function<void()> call);
  void cancelInvoke(TimerId id);
  void cancelInvokes();

  // Timed routines run at once up to their first wait; they stop when the component dies or its
  // object becomes inactive.
  TimerId startRoutine(Routine routine);
  void stopRoutine(TimerId id);
  void stopAllRoutines();

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  std::uint64_t order_ = 0;  // creation order in its world: the order of every pass
  std::uint8_t passes_ = 0;  // FramePass bits
  bool inPasses_ = false;    // listed in its world's passes
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool notifiedEnabled_ = false;
  bool destroyed_ = false;
};

namespace detail {
// A type that does not declare a callback inherits Component's, whose address is a member of
// Component. A callback that cannot be named from here (declared private) counts as declared.
template <typename T>
constexpr std::uint8_t framePassesOf() {
  using Inherited = void (Component::*)();
  std::uint8_t passes = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onFixedUpdate), Inherited>; })
    passes |= kFixedUpdatePass;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onUpdate), Inherited>; })
    passes |= kUpdatePass;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onLateUpdate), Inherited>; })
    passes |= kLateUpdatePass;
  return passes;
}
}  // namespace detail

}  // namespace vandrel::engine
