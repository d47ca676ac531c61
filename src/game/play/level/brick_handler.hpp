#pragma once
// Keeps an intact brick wall at its place: the wall is built again at every attempt start.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/play/ball_link.hpp"

namespace vandrel::game::play {

class BrickHandler : public engine::Component {
 public:
  std::string BrickWall;  // template

  void onStart() override;
  void onUpdate() override;

  engine::Object* wall() const { return wall_.get(); }

 private:
  BallLink ballLink_;
  void build();
  engine::Handle<engine::Object> wall_;
};

}  // namespace vandrel::game::play
