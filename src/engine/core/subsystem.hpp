#pragma once
// A world-wide service of the engine (physics, UI, audio) that hooks into the frame loop.
// Subsystems outlive every object of their world.

namespace vandrel::engine {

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

 private:
  World& world_;
};

}  // namespace vandrel::engine
