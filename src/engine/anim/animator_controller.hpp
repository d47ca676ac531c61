#pragma once
// The data of an animator: parameters, and layers of named states with their tracks and the
// transitions between them. Figures made from one template share one controller.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/keyframe_track.hpp"

namespace vandrel::engine {

struct AnimatorParameter {
  enum class Kind { Bool, Trigger };
  std::string name{};
  Kind kind = Kind::Bool;
  bool initial = false;
};

struct AnimatorState {
  std::string name{};
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;    // a looping state's pose wraps; normalized time goes on growing either way
  float speed = 1.0f;
  std::vector<KeyframeTrack> tracks{};
};

struct TransitionCondition {
  enum class Mode { IfTrue, IfFalse, Trigger };
  std::string parameter{};
  Mode mode = Mode::IfTrue;
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<TransitionCondition> conditions{};  // all must hold
  std::optional<float> exitTime{};                // normalized time the source state must reach first
  bool canTransitionToSelf = false;               // only for transitions from any state
};

struct AnimatorLayer {
  std::string name{};
  std::vector<AnimatorState> states{};
  std::string defaultState{};  // empty: the first state
  std::vector<AnimatorTransition> transitions{};

  int stateIndex(std::string_view stateName) const;
  int defaultIndex() const;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorLayer> layers{};

  const AnimatorParameter* parameter(std::string_view name) const;
  // Problems that would make the animator misbehave (unknown states or parameters), one a line.
  std::vector<std::string> problems() const;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

// The common shape: bool parameters, one layer, and from any state a switch to the state of the
// same name while its bool is true. The first name is the default state.
AnimatorController boolSwitchedController(const std::vector<AnimatorState>& states);

}  // namespace vandrel::engine
