/*
 * Runs a glass box whose reaction to the ball is settled before the ball arrives. A string drawn
 * from a weighted table goes into `possibility`, onUpdate turns "1" into `_break`, and
 * onTriggerEnter acts on that flag alone. The reset has two halves: while RePosCalled is set the
 * draw is forgotten, and once it drops the box, figure and draw are renewed. `reposed` and
 * `reposing` carry the reset from one half to the next.
 */
#include "game/play/opponents/ai_box.hpp"

#include <array>

#include "engine/core/world.hpp"
#include "game/play/play_objects.hpp"

namespace vandrel::game::play {

namespace {
constexpr std::array<const char*, 2> kZero{"0", "0"};
constexpr std::array<const char*, 6> kLow{"0", "0", "1", "0", "0", "0"};
constexpr std::array<const char*, 3> kNormal{"0", "1", "0"};
constexpr std::array<const char*, 4> kHigh{"0", "1", "1", "1"};
// The figure stands a little lower than the box's centre.
constexpr float kFigureDrop = 0.4f;
}  // namespace

// The share of "1" entries is the chance to shatter: none for Zero, 1 in 6 for Low, 1 in 3 for
// Normal and 3 in 4 for High.
std::span<const char* const> drawTable(BreakPossibility possibility) {
  switch (possibility) {
    case BreakPossibility::Zero:
      return kZero;
    case BreakPossibility::Low:
      return kLow;
    case BreakPossibility::Normal:
      return kNormal;
    case BreakPossibility::High:
      return kHigh;
  }
  return kZero;
}

void AiBox::onCreate() {
  for (auto* c : object().getAll<engine::Collider>()) {
    if (c->kind() == engine::ShapeKind::Sphere && c->isTrigger() && !sphere_)
      sphere_ = c;
    else if (!c->isTrigger() && !solid_)
      solid_ = c;
  }
  sphere_.with([](engine::Collider& c) { c.setEnabled(true); });
  solid_.with([](engine::Collider& c) { c.setEnabled(false); });
}

void AiBox::onStart() {
  reposed = true;
  possibNums.clear();
  for (const char* n : drawTable(breakPossibility)) possibNums.emplace_back(n);
  if (!possCalculated) draw();
  createFigure();
}

void AiBox::draw() {
  if (possibNums.empty()) return;
  possibility = possibNums[std::size_t(world().random().range(0, int(possibNums.size())))];
  possCalculated = true;
}

// `aiCreated` must be cleared first for a replacement, or the call does nothing. The figure's
// colliders start disabled, so that the ball meets the glass first; shattering enables them.
void AiBox::createFigure() {
  if (aiCreated) return;
  ai_agent.with([&](engine::Object& old) { world().destroy(old); });
  ai_agent = spawn(world(), ai, transform().position() - glm::vec3(0, kFigureDrop, 0), glm::quat(1, 0, 0, 0),
                   &object());
  setCollidersEnabledInTree(ai_agent.get(), false);
  aiCreated = true;
}

// Restores only the two shapes, as onCreate set them; the caller handles the mesh and the tag.
void AiBox::restoreGlass() {
  sphere_.with([](engine::Collider& c) { c.setEnabled(true); });
  solid_.with([](engine::Collider& c) { c.setEnabled(false); });
}

void AiBox::onUpdate() {
  BallController* controller = ballLink_.controller(world());
  bool reposCalled = controller && controller->RePosCalled;
  // The attempt ended: forget the draw and the figure.
  if (reposCalled && !reposed) {
    reposing = true;
    possibility.clear();
    possCalculated = false;
    aiCreated = false;
    reposed = true;
  }
  // The next attempt: an intact box, a new figure and a new draw.
  if (!reposCalled && reposing) {
    if (collided) {
      restoreGlass();
      object().setTag("Untagged");
      collided = false;
    }
    if (destroyed || respawned) {
      setMeshVisible(&object(), true);
      restoreGlass();
      createFigure();  // replaces the old figure
      destroyed = false;
    } else {
      createFigure();
      respawned = true;
    }
    if (!possCalculated) draw();
    // This has to come before the "1" test below, which sets `_break` again in the same frame if
    // the new draw shatters.
    _break = false;
    reposed = false;
    respawned = false;
    reposing = false;
  }
  if (possibility == "1") {
    _break = true;
    reposed = false;
  }
}

void AiBox::onTriggerEnter(engine::Object& other) {
  if (!isBall(other)) return;
  if (_break) {
    setCollidersEnabledInTree(ai_agent.get(), true);
    // With the sphere off the box reports no second entry, and the solid shape stays off, so the
    // glass itself does not stop the ball.
    sphere_.with([](engine::Collider& c) { c.setEnabled(false); });
    setMeshVisible(&object(), false);
    destroyed = true;
    glm::vec3 at = transform().position();
    spawn(world(), glassAudio, at);
    if (engine::Object* particles = spawn(world(), glassParticles, at))
      world().destroy(*particles, kParticleLife);
  } else {
    sphere_.with([](engine::Collider& c) { c.setEnabled(false); });
    solid_.with([](engine::Collider& c) { c.setEnabled(true); });
    object().setTag("Defence");
    collided = true;
  }
}

}  // namespace vandrel::game::play
