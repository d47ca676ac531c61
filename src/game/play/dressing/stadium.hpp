#pragma once
// The dressing of a season scene: its colours and level numbers, the crowd in the stands, the cup
// before the final goal, a map's stars and the play-time counter.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/scene3d/world_text.hpp"
#include "engine/ui/text_label.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

class StadiumVisualHandler : public engine::Component {
 public:
  glm::vec4 GroundColor{0.2f, 0.6f, 0.2f, 1.0f};
  glm::vec4 WallColor{1.0f};
  engine::Handle<engine::Object> Ground;
  std::vector<engine::Handle<engine::WorldText>> MapNumber;  // the labels along the field
  // Dark copies under the labels (by index, may be fewer), so they read on the lightest grass.
  std::vector<engine::Handle<engine::WorldText>> MapNumberShadow;
  bool proMode = false;

  // The text of label i (from 0) in the scene of this build index, in Persian digits like the rest
  // of the screen.
  static std::string labelText(int label, int buildIndex, int maxSeason, bool proMode);

  void onStart() override;
};

class StadiumSeatManager : public engine::Component {
 public:
  std::string ViewrObject;  // spectator template
  engine::Handle<engine::Object> PlatformViewers;
  float Distance = 60.0f;
  std::vector<glm::vec4> Color01;
  std::vector<glm::vec4> Color02;
  std::vector<glm::vec3> SeatPos;
  bool generate = false;
  bool done = false;

  static constexpr double kCheckInterval = 0.5;
  // The crowd goes once the camera is this far past the stand.
  static constexpr float kGoneBehind = -10.0f;

  void onEnable() override;

 private:
  void check();
  void fill();
  engine::TimerId checks_ = 0;
};

class StadiumFinalHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Cup;
  float Distance = 40.0f;

  void onStart() override;
  void onUpdate() override;

 private:
  bool shown_ = false;
};

class StarsInMapHandler : public engine::Component {
 public:
  int generated = 0;
  engine::Handle<engine::Object> Ball;

  void onEnable() override;
  void onUpdate() override;

 private:
  BallLink ballLink_;
  void showStars();
};

class TimerForTest : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> timerText;
  float timer = 0.0f;

  // Whole minutes, ":", then the whole seconds in two digits (59.6 s read "0:59", 61 s "1:01"): a
  // rounded "0:60" or an unpadded "1:1" read as a wrong clock.
  static std::string format(float seconds);

  void onStart() override;
  void onUpdate() override;
};

}  // namespace vandrel::game::play
