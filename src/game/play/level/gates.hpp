#pragma once
// Gates: the board component that carries a gate's banner pictures, the button that opens a gate
// for one attempt, and the helper marks that fade out over the first seasons.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

// On a gate's banner board: the meshes that show the in-game banner picture.
class Gate : public engine::Component {
 public:
  std::vector<engine::Handle<engine::MeshRenderer>> bannerImage;
};

// The button in front of a gate: the ball opens the gate; the next attempt finds it shut.
class GateButtonManager : public engine::Component {
 public:
  engine::Handle<engine::Object> Gate;  // carries the gate's animator
  std::string SoundEffect;              // template

  static constexpr double kShutDelay = 0.05;

  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  BallLink ballLink_;
  bool opened_ = false;
};

// Helper marks: fully visible in season 1, fading by a fifth a season, gone from season 6.
class GateHelperHandler : public engine::Component {
 public:
  std::vector<engine::Handle<engine::ui::Image>> helpers;

  void onStart() override;
};

}  // namespace vandrel::game::play
