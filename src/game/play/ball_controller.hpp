#pragma once
// What opponents, obstacles and the scene dressing read of the ball's controller, whichever mode
// runs it (main, record or pro). Every ball controller component also derives from this.

#include "engine/core/world.hpp"

namespace vandrel::game {

class BallController {
 public:
  virtual ~BallController() = default;

  bool generateAgent = false;  // from the reposition until the attempt start
  bool RePosCalled = false;    // from the end of an attempt until the next attempt start
  bool GoalDone = false;       // the attempt has scored
  bool LoseDone = false;       // the attempt has crashed
  bool endShooting = false;    // taps are ignored (just kicked, or the attempt has ended)
  bool isReady = false;        // the attempt is ready and no kick was made yet
  int MapNumber = 0;           // current map of the season

  // Whether the goal caption is showing (opponents stand down then).
  virtual bool goalCaptionShowing() const { return false; }
  // Ends the attempt as a crash (hazards that hit the ball call this).
  virtual void CollideAndDestroy() {}
};

inline constexpr const char* kBallObjectName = "Soccer Ball";

// The controller on the scene's ball, or nullptr when there is none.
inline BallController* findBallController(engine::World& world) {
  engine::Object* ball = world.find(kBallObjectName);
  if (!ball) return nullptr;
  for (auto& c : ball->components())
    if (auto* controller = dynamic_cast<BallController*>(c.get())) return controller;
  return nullptr;
}

}  // namespace vandrel::game
