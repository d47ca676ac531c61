#pragma once
// A window of the voice scene's building, worth RewardNumber balls: the first ball tagged
// "VolumeBall" to enter it breaks it, is retagged "Wall" so it wins no other window, and the
// balls are added to the stock with their integrity tag. The balls behind it tumble out.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace vandrel::game {

class WIndowTrigger : public engine::Component {
 public:
  std::vector<engine::Handle<engine::RigidBody>> BallsPhysic;
  engine::Template ParticleWindow;
  int RewardNumber = 0;

  bool broken() const { return broken_; }

  void onCreate() override;
  void onTriggerEnter(engine::Object& other) override;

 private:
  bool broken_ = false;
};

}  // namespace vandrel::game
