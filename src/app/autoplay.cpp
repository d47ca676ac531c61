#include "app/autoplay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/wheel_glass_manager.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_map_generator.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kKickInterval = 0.45;   // the rhythm of a steady dribble
constexpr double kLongestWait = 1.4;     // never hold a kick back longer than this
constexpr float kSafeSide = 5.0f;        // beyond this |x| a ball running outward is kicked back
constexpr float kLookAhead = 4.0f;       // how far the next kick's path is checked for defenders
constexpr float kLaneLookAhead = 12.0f;  // defenders this far ahead choose the lane
constexpr double kShortestInterval = 0.2;
constexpr float kBallRadius = 0.3f;
constexpr float kAimInside = 4.0f;  // the final kick must cross the goal line this close to the middle
// Buttons a player presses to go on: the main menu's play button, the rating prompt's "later" and
// the way back of a stand-in, the first-play tutorial's page buttons, and out of balls the videos
// that give balls (the ten-ball video, the start-again video), and the bonus level's second try.
// In record mode the entry with free balls starts a run.
constexpr std::array<const char*, 9> kObviousButtons{
    "PlayBtn",          "RateLaterBtn",     "BackBtn",       "TutorialContinueBtn",
    "TutorialCloseBtn", "ZeroBallVideoBtn", "StartVideoBtn", "BonusSecondTryVideoBtn",
    "FreeBallsBtn"};
constexpr std::array<const char*, 2> kBallVideoButtons{"ZeroBallVideoBtn", "StartVideoBtn"};

// What the bot reads of the ball's controller, the main one or the record one.
struct KickView {
  bool endShooting, LoseDone, RePosCalled, lastShoot, isReady, right;
};
std::optional<KickView> kickView(engine::Object* ballObject) {
  if (!ballObject) return std::nullopt;
  if (auto* b = ballObject->get<game::FootBallHandler>())
    return KickView{b->endShooting, b->LoseDone, b->RePosCalled, b->lastShoot, b->isReady, b->right};
  if (auto* r = ballObject->get<game::RecFootballHandler>())
    return KickView{r->endShooting, r->LoseDone, r->RePosCalled, r->lastShoot, r->isReady, r->right};
  return std::nullopt;
}

// The goal line ahead of the ball: the near face of the nearest "Goal" volume in front of it.
std::optional<float> goalLineAhead(engine::World& world, const glm::vec3& ball) {
  std::optional<float> best;
  world.forEachWithTag("Goal", [&](engine::Object& goal) {
    auto* shape = goal.get<engine::Collider>();
    float line = goal.transform().position().z - (shape ? shape->settings().size.z / 2.0f : 0.0f);
    if (line + 1.0f > ball.z && (!best || line < *best)) best = line;
  });
  return best;
}

// The lane (an x across the field) that keeps farthest from the defenders of the next metres.
float laneAwayFromDefenders(engine::World& world, const glm::vec3& ball) {
  struct Block {
    float x, half;
  };
  std::vector<Block> ahead;  // the order does not matter: only the nearest block counts
  world.forEachWithTag("Defence", [&](engine::Object& d) {
    glm::vec3 p = d.transform().position();
    if (p.z < ball.z - 1.0f || p.z > ball.z + kLaneLookAhead) return;
    auto* shape = d.get<engine::Collider>();
    ahead.push_back({p.x, shape ? shape->settings().size.x / 2.0f : 0.5f});
  });
  if (ahead.empty()) return 0.0f;
  float best = 0.0f, bestScore = -1e9f;
  for (float x = -kSafeSide; x <= kSafeSide; x += 0.25f) {
    float clearance = 1e9f;
    for (const Block& b : ahead) clearance = std::min(clearance, std::abs(x - b.x) - b.half);
    float score = std::min(clearance, 3.0f) - 0.1f * std::abs(x) - 0.05f * std::abs(x - ball.x);
    if (score > bestScore) bestScore = score, best = x;
  }
  return best;
}

// In the bonus level: whether the final kick from here would cross the row of unbroken glass
// panels through one of them.
bool aimsAtAPanel(engine::World& world, const glm::vec3& ball) {
  float side = ball.x < 0.0f ? 1.0f : -1.0f;
  for (auto* panel : world.findComponents<game::WheelGlassManager>()) {
    if (panel->broken()) continue;
    glm::vec3 p = panel->transform().position();
    if (p.z < ball.z) continue;
    float crossing = ball.x + side * (p.z - ball.z);
    if (std::abs(crossing - p.x) < 0.9f) return true;
  }
  return false;
}

// Whether a ball rolling from `at` along `direction` meets a defender within `reach`, checked along
// the middle and both sides of the ball.
bool defenderOnPath(engine::World& world, const glm::vec3& at, glm::vec3 direction, float reach) {
  if (glm::length(direction) < 1e-3f) return false;
  direction = glm::normalize(direction);
  glm::vec3 side = glm::normalize(glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f))) * kBallRadius;
  engine::RaycastQuery query;
  query.maxDistance = reach;
  query.hitTriggers = false;
  auto& physics = world.subsystem<engine::PhysicsWorld>();
  for (glm::vec3 offset : {glm::vec3(0.0f), side, -side}) {
    auto hit = physics.raycast({at + offset, direction}, query);
    if (hit && hit->object && hit->object->compareTag("Defence")) return true;
  }
  return false;
}

// Whether a button named so is shown and enabled, the least a press needs: the full check (drawn,
// on screen, not covered) is asked only then.
bool mayPress(engine::World& world, const char* name) {
  bool shown = false;
  world.forEachNamed(name, [&](engine::Object& o) {
    for (auto* widget : o.getAll<engine::ui::Selectable>()) shown = shown || widget->isActiveAndEnabled();
  });
  return shown;
}

// A video that gives balls can be pressed now, or one is on its way (loading or on the screen).
bool videoOfferedOrComing(engine::World& world) {
  if (engine::Object* ads = world.findWithTag("Ad"))
    if (auto* router = ads->get<game::AdAdmin>(); router && router->request()) return true;
  auto& ui = world.subsystem<engine::ui::UiSystem>();
  for (const char* name : kBallVideoButtons)
    if (mayPress(world, name) && ui.pressTarget(name).ok()) return true;
  return false;
}

}  // namespace

const char* obviousButtonToPress(engine::World& world) {
  auto& ui = world.subsystem<engine::ui::UiSystem>();
  for (const char* name : kObviousButtons)
    if (mayPress(world, name) && ui.pressTarget(name).ok()) return name;
  return nullptr;
}

bool Autoplay::shouldKick(engine::World& world, engine::Object* ballObject) {
  std::optional<KickView> view = kickView(ballObject);
  const KickView* ball = view ? &*view : nullptr;
  auto* body = ballObject ? ballObject->get<engine::RigidBody>() : nullptr;
  if (!ball || !body || ball->endShooting || ball->LoseDone || ball->RePosCalled) return false;
  glm::vec3 at = ballObject->transform().position();
  glm::vec3 v = body->velocity();
  glm::vec3 flat(v.x, 0.0f, v.z);
  float speed = glm::length(flat);

  if (ball->lastShoot) {
    auto line = goalLineAhead(world, at);
    if (!line) return aimsAtAPanel(world, at) || speed < 0.3f || sinceKick_ > 2.5;  // the bonus level
    float side = at.x < 0.0f ? 1.0f : -1.0f;
    float crossing = at.x + side * std::max(0.0f, *line - at.z);
    return std::abs(crossing) < kAimInside || *line - at.z < 1.5f || speed < 0.3f || sinceKick_ > 2.5;
  }
  if (ball->isReady) return true;  // the first kick of an attempt
  if (sinceKick_ < kShortestInterval) return false;
  if (speed < 0.4f || sinceKick_ > kLongestWait) return true;
  // Near an edge and running outward: kick now, the next diagonal leads back in.
  if (std::abs(at.x) > kSafeSide && at.x * v.x > 0.0f) return true;

  glm::vec3 next(ball->right ? 1.0f : -1.0f, 0.0f, 1.0f);
  bool blockedNow = defenderOnPath(world, at, flat, speed * 0.8f + 0.5f);
  bool blockedNext = defenderOnPath(world, at, next, kLookAhead);
  if (blockedNow != blockedNext) return blockedNow;  // take the diagonal that is free

  // Steer the zig-zag: ride a diagonal that leads toward the free lane, leave one that does not.
  float lane = laneAwayFromDefenders(world, at);
  bool towardLane = (lane - at.x) * v.x > 0.0f && std::abs(lane - at.x) > 0.6f;
  if (towardLane) return false;
  return sinceKick_ >= (std::abs(lane - at.x) > 0.6f ? kShortestInterval : kKickInterval);
}

void Autoplay::watchProgress(engine::World& world, engine::Object* ballObject) {
  game::Prefs prefs(world);
  if (world.activeSceneName() != lastScene_) {
    lastScene_ = world.activeSceneName();
    std::fprintf(out_, "autoplay: scene %s\n", lastScene_.c_str());
  }
  int best = prefs.get(game::keys::BestLevel);
  auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
  bool goal = ball && ball->GoalDone && ball->TempMapNumber >= 0;
  if (goal && !wasGoal_) {
    ++levelsPassed_;
    if (ball->Bonus)
      std::fprintf(out_, "autoplay: bonus goal, balls %d\n", prefs.get(game::keys::Balls));
    else
      std::fprintf(out_, "autoplay: level %d passed (season %d, map %d), balls %d\n", ball->levelIndex(),
                   prefs.get(game::keys::Season), ball->MapNumber, prefs.get(game::keys::Balls));
  }
  wasGoal_ = goal;
  if (best != lastBest_ && lastBest_ >= 0) std::fprintf(out_, "autoplay: best level %d\n", best);
  lastBest_ = best;
  std::fflush(out_);
}

bool Autoplay::beforeFrame(engine::World& world) {
  // Nothing moves until the frame runs (a press runs one and ends this call), so one lookup of
  // the ball serves the whole call.
  engine::Object* ballObject = world.find("Soccer Ball");
  watchProgress(world, ballObject);
  sinceKick_ += kFrame;
  sinceButton_ += kFrame;
  if (sinceButton_ > 0.5) {
    if (const char* name = obviousButtonToPress(world)) {
      sinceButton_ = 0.0;
      std::fprintf(out_, "autoplay: press %s\n", name);
      hands_.press(name);
      return true;
    }
  }
  if (auto* record = ballObject ? ballObject->get<game::RecFootballHandler>() : nullptr)
    return recordFrame(world, *record, ballObject);
  auto* ball = ballObject ? ballObject->get<game::FootBallHandler>() : nullptr;
  // Out of balls the panel offers a video; only when none can be taken (its cool-down runs) and
  // none is coming is the bot done.
  if (ball && ball->isReady && game::Prefs(world).get(game::keys::Balls) <= 0 &&
      !videoOfferedOrComing(world)) {
    stuckFor_ += kFrame;
    if (stuckFor_ > kLongestStuck) {
      std::fprintf(out_, "autoplay: out of balls after %d levels\n", levelsPassed_);
      return false;
    }
  } else {
    stuckFor_ = 0.0;
  }
  if (shouldKick(world, ballObject)) {
    sinceKick_ = 0.0;
    hands_.tap();
  }
  return true;
}

bool Autoplay::recordFrame(engine::World& world, game::RecFootballHandler& ball, engine::Object* ballObject) {
  engine::Object* generator = ball.MapGenerator.get();
  auto* course = generator ? generator->get<game::RecordMapGenerator>() : nullptr;
  const int section = course ? course->MapNumber : 0;
  if (section > recordSection_) {
    levelsPassed_ += section - recordSection_;
    std::fprintf(out_, "autoplay: record section %d passed, score %d, spare balls %d\n", section,
                 ball.roundedRecord(), ball.shownBalls());
    std::fflush(out_);
  }
  recordSection_ = section;
  if (world.find("ZeroBallsPanel")) {
    std::fprintf(out_, "autoplay: record run over after %d sections, score %d\n", section,
                 ball.roundedRecord());
    std::fflush(out_);
    return false;
  }
  // Before a run starts and while a panel is up there is no tap area to kick on.
  if (!world.find("ShootTouch")) return true;
  if (shouldKick(world, ballObject)) {
    sinceKick_ = 0.0;
    hands_.tap();
  }
  return true;
}

}  // namespace vandrel::app
