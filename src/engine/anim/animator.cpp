/*
 * Advancing adds scaled time to each layer's state, lets that layer take at most one transition,
 * and then writes the tracks of all layers onto the object tree. Layers are written in order, so
 * where two drive the same property the later one wins. They share one set of parameters: a
 * trigger consumed by one layer already reads false for the layers after it. Without a controller
 * there are no layers and nothing plays. Poses reach the objects only after onCreate has run.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "base/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

void Animator::setController(ControllerRef controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  // Problems are only logged; the controller is still used, so later code has to cope with unknown
  // names and state indices of -1.
  for (const std::string& problem : controller_->problems()) base::logError("anim", problem);
  for (const auto& p : controller_->parameters) values_[p.name] = p.initial;
  layers_.resize(controller_->layers.size());
  restartFromDefault();
}

bool Animator::knownParameter(std::string_view name) const {
  if (values_.find(name) != values_.end()) return true;
  // insert reports true only for a new name, so a caller that sets an unknown parameter every
  // frame logs it once. The set outlives a change of controller.
  if (warned_.insert(std::string(name)).second)
    base::logWarning("anim", "animator on " + (attached_ ? object().name() : std::string("a template")) +
                                 " has no parameter " + std::string(name));
  return false;
}

void Animator::setBool(std::string_view name, bool value) {
  if (knownParameter(name)) values_.find(name)->second = value;
}

bool Animator::getBool(std::string_view name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  setBool(name, true);
}
void Animator::resetTrigger(std::string_view name) {
  setBool(name, false);
}

bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_) return false;
  bool found = false;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layer >= 0 && static_cast<std::size_t>(layer) != i) continue;
    const AnimatorLayer& l = controller_->layers[i];
    int s = l.stateIndex(stateName);
    if (s < 0) continue;
    layers_[i].state = s;
    // Normalized time becomes seconds: 0.5 in a state of length 2 starts at 1.0. Each matching
    // layer uses the length of its own state.
    layers_[i].time = double(normalizedTime) * l.states[static_cast<std::size_t>(s)].length;
    found = true;
  }
  if (!found) {
    base::logWarning("anim", "animator has no state " + std::string(stateName));
    return false;
  }
  holdStateForEnable();
  applyPose();
  return true;
}

void Animator::restart() {
  for (auto& run : layers_) run.time = 0.0;
  holdStateForEnable();
  applyPose();
}

void Animator::holdStateForEnable() {
  // A state chosen while switched off is where the animator starts when switched on.
  if (!attached_ || !isActiveAndEnabled()) keepStateOnEnable_ = true;
}

void Animator::restartFromDefault() {
  if (!controller_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].state = controller_->layers[i].defaultIndex();
    layers_[i].time = 0.0;
  }
  applyPose();
}

const std::string& Animator::currentStateName(int layer) const {
  static const std::string none;
  if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return none;
  int s = layers_[static_cast<std::size_t>(layer)].state;
  if (s < 0) return none;
  return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].name;
}

double Animator::normalizedTime(int layer) const {
  if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return 0.0;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  if (run.state < 0) return 0.0;
  float length =
      controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].length;
  return length > 0.0f ? run.time / length : 1.0;  // a state without length is at its end at once
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    bool v = getBool(c.parameter);
    // IfFalse fails on a true value, the other two modes on a false one. An unknown parameter
    // reads as false and so satisfies IfFalse; an empty condition list holds.
    if (c.mode == TransitionCondition::Mode::IfFalse ? v : !v) return false;
  }
  return true;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions) {
    const AnimatorParameter* p = controller_->parameter(c.parameter);
    // The parameter's declared kind decides, not the condition's mode, so a Bool tested in Trigger
    // mode keeps its value.
    if (p && p->kind == AnimatorParameter::Kind::Trigger) values_[c.parameter] = false;
  }
}

void Animator::takeTransitions(std::size_t layer) {
  const AnimatorLayer& l = controller_->layers[layer];
  LayerRun& run = layers_[layer];
  if (run.state < 0) return;
  const std::string& current = l.states[static_cast<std::size_t>(run.state)].name;
  // From-any transitions first, then those of the current state; the first that holds wins.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : l.transitions) {
      bool fromAny = t.from.empty();
      if (fromAny != (pass == 0)) continue;
      if (!fromAny && t.from != current) continue;
      if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
      // The stored time is never wrapped for loops, so once a looping state has passed its exit
      // time the test stays true. With exit time 0.9 and length 2 it opens at 1.8 seconds.
      if (t.exitTime && normalizedTime(static_cast<int>(layer)) < double(*t.exitTime)) continue;
      if (!conditionsHold(t)) continue;
      int target = l.stateIndex(t.to);
      // An unknown target is skipped before any trigger is consumed, so a later transition can
      // still use that trigger.
      if (target < 0) continue;
      consumeTriggers(t);
      run.state = target;
      // Time beyond the exit point is dropped: leaving at 1.05 seconds with an exit at 1.0 starts
      // the new state at 0, not 0.05.
      run.time = 0.0;
      return;
    }
  }
}

void Animator::advance(double seconds) {
  if (!controller_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    LayerRun& run = layers_[i];
    if (run.state < 0) continue;
    const AnimatorState& s = controller_->layers[i].states[static_cast<std::size_t>(run.state)];
    run.time += seconds * double(speed_) * double(s.speed);
    takeTransitions(i);
  }
  applyPose();
}

void Animator::applyPose() {
  if (!controller_ || !attached_) return;
  Object& root = object();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const LayerRun& run = layers_[i];
    if (run.state < 0) continue;
    const AnimatorState& s = controller_->layers[i].states[static_cast<std::size_t>(run.state)];
    double t = run.time;
    if (s.loop && s.length > 0.0f) {
      // Only the local copy wraps, so normalizedTime goes on growing: 5 seconds into a loop of
      // length 2 samples at 1. A loop without length takes the other branch, which also avoids a
      // division by zero in fmod.
      t = std::fmod(t, double(s.length));
    } else if (t > s.length) {
      t = s.length;
    }
    for (const auto& track : s.tracks) track.apply(root, static_cast<float>(t));
  }
}

void Animator::onCreate() {
  attached_ = true;
}

void Animator::onEnable() {
  // The flag is used up by one enable, so the next switch-on goes back to the default states
  // unless play or restart sets it again.
  if (keepStateOnEnable_) {
    keepStateOnEnable_ = false;
    applyPose();
    return;
  }
  restartFromDefault();
}

void Animator::onUpdate() {
  const Time& time = world().time();
  double dt = clock_ == AnimatorClock::RealTime ? time.unscaledDeltaTime : time.deltaTime;
  if (dt <= 0.0) return;  // a frozen game freezes game-time animators, transitions included
  advance(dt);
}

}  // namespace vandrel::engine
