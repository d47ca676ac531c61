#pragma once
// Plays an animator controller on an object tree: keeps the parameters and each layer's current
// state and time, takes transitions, and writes the states' tracks every frame. Runs in game
// time unless told to use real time (menus that animate while the game is frozen). Switching
// the animator off freezes the pose where it is; switching it on starts every layer again at its
// default state (parameters keep their values), unless a state was played or restarted while it
// was off: then it starts there.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/component.hpp"

namespace vandrel::engine {

enum class AnimatorClock { GameTime, RealTime };

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(ControllerRef controller) { setController(std::move(controller)); }

  void setController(ControllerRef controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown names are logged (once each) and have no effect.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // Jumps to the named state, at a normalized time, on one layer or (layer -1) on every layer
  // that has it. The pose follows at once. False when no layer has the state.
  bool play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  // The current state of every layer again from its start.
  void restart();
  // Every layer back to its default state from its start.
  void restartFromDefault();

  const std::string& currentStateName(int layer = 0) const;
  bool isInState(std::string_view stateName, int layer = 0) const {
    return currentStateName(layer) == stateName;
  }
  // Seconds into the current state over the state's length: 1 at its end; it goes on growing.
  double normalizedTime(int layer = 0) const;

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
  AnimatorClock clock() const { return clock_; }
  void setClock(AnimatorClock clock) { clock_ = clock; }

  // Advances by seconds of this animator's clock (before its speed) and writes the pose.
  void advance(double seconds);

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  struct LayerRun {
    int state = -1;
    double time = 0.0;  // seconds into the state, speeds applied
  };

  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  void takeTransitions(std::size_t layer);
  void applyPose();
  bool knownParameter(std::string_view name) const;
  void holdStateForEnable();

  ControllerRef controller_;
  std::map<std::string, bool, std::less<>> values_;
  std::vector<LayerRun> layers_;
  float speed_ = 1.0f;
  AnimatorClock clock_ = AnimatorClock::GameTime;
  bool keepStateOnEnable_ = false;
  bool attached_ = false;  // poses are written only once the object is in the world
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vandrel::engine
