#pragma once
// A glass box on the field with a figure inside. A draw decides, per attempt, whether the ball
// shatters it and flies on, or turns it solid and crashes into it.

#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

enum class BreakPossibility { Zero = 0, Low = 1, Normal = 2, High = 3 };

// The table one element is drawn from uniformly: "1" shatters, "0" does not.
std::span<const char* const> drawTable(BreakPossibility possibility);

class AiBox : public engine::Component {
 public:
  BreakPossibility breakPossibility = BreakPossibility::Normal;
  std::string glassParticles;  // templates
  std::string glassAudio;
  std::string ai;
  std::vector<std::string> possibNums;
  std::string possibility;  // current draw; empty between attempts
  bool _break = false;
  bool possCalculated = false;
  bool destroyed = false;
  bool aiCreated = false;
  bool collided = false;
  bool reposed = false;
  bool respawned = false;
  bool reposing = false;
  engine::Handle<engine::Object> ai_agent;

  // Seconds the shatter effect stays.
  static constexpr double kParticleLife = 3.0;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  BallLink ballLink_;
  void draw();
  void createFigure();
  void restoreGlass();

  // The box's two shapes: a sphere trigger (on at first) and a solid box (off at first).
  engine::Handle<engine::Collider> sphere_;
  engine::Handle<engine::Collider> solid_;
};

}  // namespace vandrel::game::play
