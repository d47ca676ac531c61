#pragma once
// A glass panel of the bonus level worth BallNumber balls: the ball breaks it once, and the balls
// are added to the stock at that moment.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/world_text.hpp"

namespace vandrel::game {

class WheelGlassManager : public engine::Component {
 public:
  engine::Handle<engine::Object> CanvasPart;  // the number over the intact panel
  int BallNumber = 1;
  engine::Handle<engine::WorldText> BallNumberText;  // the number standing over the panel
  engine::Handle<engine::Object> Breaks;             // the broken panel
  engine::Template GlassEffect;

  bool broken() const { return broken_; }

  void onEnable() override;
  void onTriggerEnter(engine::Object& other) override;
  void onCollisionEnter(const engine::Collision& collision) override { onTriggerEnter(collision.other); }

 private:
  bool broken_ = false;
};

}  // namespace vandrel::game
