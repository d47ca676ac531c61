#pragma once
// Base of every behaviour. A component declares only the callbacks it needs.

#include <cstdint>
#include <functional>

#include "engine/core/collision.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace vandrel::engine {

class Object;
class Transform;
class World;

using TimerId = std::uint64_t;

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
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool notifiedEnabled_ = false;
  bool destroyed_ = false;
};

}  // namespace vandrel::engine
