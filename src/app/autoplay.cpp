#include "app/autoplay.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/foot_ball_handler.hpp"

namespace vandrel::app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kKickInterval = 0.45;  // the rhythm of a steady dribble
constexpr double kLongestWait = 1.4;    // never hold a kick back longer than this
constexpr float kSafeSide = 5.0f;       // beyond this |x| a ball running outward is kicked back
constexpr float kLookAhead = 4.0f;      // how far the next kick's path is checked for defenders
constexpr float kAimInside = 4.0f;      // the final kick must cross the goal line this close to the middle
// Buttons a player presses to go on: the rating prompt's "later" and the way back of a stand-in.
constexpr std::array<const char*, 2> kObviousButtons{"RateLaterBtn", "BackBtn"};

// The goal line ahead of the ball: the near face of the nearest "Goal" volume in front of it.
std::optional<float> goalLineAhead(engine::World& world, const glm::vec3& ball) {
  std::optional<float> best;
  for (engine::Object* goal : world.findAllWithTag("Goal")) {
    auto* shape = goal->get<engine::Collider>();
    float line = goal->transform().position().z - (shape ? shape->settings().size.z / 2.0f : 0.0f);
    if (line + 1.0f > ball.z && (!best || line < *best)) best = line;
  }
  return best;
}

}  // namespace

bool Autoplay::shouldKick(engine::World& world) {
  engine::Object* ballObject = world.find("Soccer Ball");
  auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
  auto* body = ballObject ? ballObject->get<engine::RigidBody>() : nullptr;
  if (!ball || !body || ball->endShooting || ball->LoseDone || ball->RePosCalled) return false;
  glm::vec3 at = ballObject->transform().position();
  glm::vec3 v = body->velocity();
  float speed = glm::length(glm::vec2(v.x, v.z));

  if (ball->lastShoot) {
    auto line = goalLineAhead(world, at);
    if (!line) return sinceKick_ > 0.3;  // the bonus level: shoot at the panels
    float side = at.x < 0.0f ? 1.0f : -1.0f;
    float crossing = at.x + side * std::max(0.0f, *line - at.z);
    return std::abs(crossing) < kAimInside || *line - at.z < 1.5f || speed < 0.3f || sinceKick_ > 2.5;
  }
  if (ball->isReady) return true;  // the first kick of an attempt
  if (sinceKick_ < kKickInterval) return false;
  // Near an edge and running outward: kick now, the next diagonal leads back in.
  if (std::abs(at.x) > kSafeSide && at.x * v.x > 0.0f) return true;
  if (sinceKick_ > kLongestWait || speed < 0.4f) return true;
  // Hold the kick while its diagonal would run into a defender; the ball rolls on meanwhile.
  float s = ball->right ? 1.0f : -1.0f;
  engine::RaycastQuery query;
  query.maxDistance = kLookAhead;
  query.hitTriggers = false;
  auto hit = world.subsystem<engine::PhysicsWorld>().raycast({at, glm::vec3(s, 0.0f, 1.0f)}, query);
  return !(hit && hit->object && hit->object->compareTag("Defence"));
}

void Autoplay::watchProgress(engine::World& world) {
  auto& prefs = *world.services().prefs;
  if (world.activeSceneName() != lastScene_) {
    lastScene_ = world.activeSceneName();
    std::fprintf(out_, "autoplay: scene %s\n", lastScene_.c_str());
  }
  int best = prefs.getInt("BestLevel");
  engine::Object* ballObject = world.find("Soccer Ball");
  auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
  bool goal = ball && ball->GoalDone && ball->TempMapNumber >= 0;
  if (goal && !wasGoal_) {
    ++levelsPassed_;
    if (ball->Bonus)
      std::fprintf(out_, "autoplay: bonus goal, balls %d\n", prefs.getInt("Balls"));
    else
      std::fprintf(out_, "autoplay: level %d passed (season %d, map %d), balls %d\n", ball->levelIndex(),
                   prefs.getInt("Season"), ball->MapNumber, prefs.getInt("Balls"));
  }
  wasGoal_ = goal;
  if (best != lastBest_ && lastBest_ >= 0) std::fprintf(out_, "autoplay: best level %d\n", best);
  lastBest_ = best;
  std::fflush(out_);
}

bool Autoplay::beforeFrame(engine::World& world) {
  watchProgress(world);
  sinceKick_ += kFrame;
  sinceButton_ += kFrame;
  if (sinceButton_ > 0.5) {
    auto& ui = world.subsystem<engine::ui::UiSystem>();
    for (const char* name : kObviousButtons)
      if (std::holds_alternative<engine::ui::PressTarget>(ui.pressTarget(name))) {
        sinceButton_ = 0.0;
        std::fprintf(out_, "autoplay: press %s\n", name);
        hands_.press(name);
        return true;
      }
  }
  engine::Object* ballObject = world.find("Soccer Ball");
  auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
  if (ball && ball->isReady && !wasReady_ && world.services().prefs->getInt("Balls") <= 0) {
    std::fprintf(out_, "autoplay: out of balls after %d levels\n", levelsPassed_);
    return false;
  }
  wasReady_ = ball && ball->isReady;
  if (shouldKick(world)) {
    sinceKick_ = 0.0;
    hands_.tap();
  }
  return true;
}

}  // namespace vandrel::app
