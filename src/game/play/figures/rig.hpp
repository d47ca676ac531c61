#pragma once
// Figures made of primitives, animated by an animator on their model: the goalkeeper, the
// chasing defender, the spider and the kicking footballer. The model is the first child of the
// figure's root, named "Model"; behaviours switch its animator on and off and set its parameters.
//
//   Keeper:     bools "idle", "Left", "Right", "Run" pick the state of the same name; "idle" is
//               the default. The dives go to the left or right as the player sees them, for a
//               keeper turned to face down the field toward the ball.
//   Defender:   "Run" (default, looping) and "Idle"; switched off it stands frozen.
//   Spider:     bool "isWalking" switches between "Idle" (default) and "Walk".
//   Footballer: "Kick" (default, once, then "Idle"); kept switched off until the kick, then
//               switched on and restarted.

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animator_controller.hpp"

namespace vandrel::engine {
class Object;
}

namespace vandrel::game::play {

enum class Figure { Keeper, Defender, Spider, Footballer };

struct FigureStyle {
  glm::vec4 shirt{0.85f, 0.15f, 0.15f, 1.0f};
  glm::vec4 shorts{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 skin{0.87f, 0.68f, 0.52f, 1.0f};
  glm::vec4 boots{0.1f, 0.1f, 0.1f, 1.0f};
};

// Adds the model (parts and animator) as the first child of root; returns the model.
engine::Object& buildFigure(engine::Object& root, Figure figure, const FigureStyle& style = {});
// Solid shapes, tagged tag, on the parts of a keeper's model (from buildFigure): the trunk from the
// feet to the top of the head, and each arm. They ride with the animated parts, so the ball meets
// the keeper where it is drawn, standing or diving.
void addKeeperBody(engine::Object& model, const std::string& tag);
// The animator controller of a figure, shared by every figure of that kind.
engine::ControllerRef figureController(Figure figure);

}  // namespace vandrel::game::play
