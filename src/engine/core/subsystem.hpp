#pragma once
// A world-wide service of the engine (physics, UI, audio) that hooks into the frame loop.
// Subsystems outlive every object of their world.

namespace vandrel::engine {

class Component;
class Object;
class World;

class Subsystem {
 public:
  explicit Subsystem(World& world) : world_(world) {}
  virtual ~Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  World& world() const { return world_; }

  // After the components' physics-step callbacks of one fixed step (physics steps and reports
  // contacts here).
  virtual void fixedStep(double /*dt*/) {}
  // After the late-update callbacks of every frame.
  virtual void lateFrame() {}
  // After destroyed objects were freed and any scene load ran.
  virtual void endOfFrame() {}
  // Before a scene load destroys the scene's objects.
  virtual void beforeSceneLoad() {}
  // The hierarchy changed at an object in the world, before its components hear of it: it joined
  // the world, is about to move or has moved, was switched on or off, or is about to be destroyed
  // with its children. Lets a subsystem keep what it derives from the scene until it changes.
  virtual void objectChanged(Object& /*object*/) {}
  // A component of an object in the world was added, enabled or disabled, or is about to go.
  virtual void componentChanged(Component& /*component*/) {}

 private:
  World& world_;
};

}  // namespace vandrel::engine
