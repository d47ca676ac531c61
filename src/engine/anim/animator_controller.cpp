/*
 * Resolves states and parameters by name with linear scans, reports names that do not resolve, and
 * builds a simple controller driven by bools. Lookups answer a miss with -1 or null, and
 * problems() turns those answers into messages.
 */
#include "engine/anim/animator_controller.hpp"

namespace vandrel::engine {

int AnimatorLayer::stateIndex(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// -1 means the layer has no states; a default name that matches none falls back to index 0, though
// problems() still reports it.
int AnimatorLayer::defaultIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  int i = stateIndex(defaultState);
  return i < 0 ? 0 : i;
}

// The pointer refers into the parameters vector, so adding or removing parameters can invalidate
// it.
const AnimatorParameter* AnimatorController::parameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> AnimatorController::problems() const {
  std::vector<std::string> out;
  for (const auto& layer : layers) {
    if (!layer.defaultState.empty() && layer.stateIndex(layer.defaultState) < 0)
      out.push_back("layer " + layer.name + ": no default state " + layer.defaultState);
    for (const auto& t : layer.transitions) {
      // An empty source means any state, so it is not looked up; the target has no such exemption.
      if (!t.from.empty() && layer.stateIndex(t.from) < 0)
        out.push_back("layer " + layer.name + ": transition from unknown state " + t.from);
      if (layer.stateIndex(t.to) < 0)
        out.push_back("layer " + layer.name + ": transition to unknown state " + t.to);
      for (const auto& c : t.conditions)
        if (!parameter(c.parameter))
          out.push_back("layer " + layer.name + ": unknown parameter " + c.parameter);
    }
  }
  return out;
}

AnimatorController boolSwitchedController(const std::vector<AnimatorState>& states) {
  AnimatorController c;
  AnimatorLayer layer;
  layer.name = "Base";
  layer.states = states;
  for (const auto& s : states) {
    c.parameters.push_back({s.name, AnimatorParameter::Kind::Bool, false});
    // States Idle and Run give bools Idle and Run, both starting false, and two transitions from
    // any state without exit times.
    layer.transitions.push_back(
        {"", s.name, {{s.name, TransitionCondition::Mode::IfTrue}}, std::nullopt, false});
  }
  c.layers.push_back(std::move(layer));
  return c;
}

}  // namespace vandrel::engine
