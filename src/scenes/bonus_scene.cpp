/*
 * Assembles the bonus level: the ball with default kick and ball values, a pitch with a row of
 * glass panels, and the main canvas with the bonus panels on it. buildBonusScene makes the ball
 * first, because the canvas and the panels' buttons are wired to it, and the helpers store
 * pointers to their panels in the ball or in the BonusCanvasHandler. Those controllers drive the
 * level afterwards through the stored pointers and button callbacks. The camera comes last, and
 * the ball then receives a spot found beneath it.
 */
#include "scenes/bonus_scene.hpp"

#include <array>
#include <string>

#include "base/numbers.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/world_text.hpp"
#include "game/menus/bonus/bonus_canvas_handler.hpp"
#include "game/play/wheel_glass_manager.hpp"
#include "scenes/main_canvas.hpp"
#include "scenes/play_captions.hpp"
#include "scenes/play_scene_kit.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

// Balls by panel from left to right. The position formula in glassPanel is centred on index 2, so
// a different number of panels needs a new centre there.
constexpr std::array<int, 5> kPanelBalls{1, 3, 5, 3, 1};
constexpr float kPanelRowZ = 14.0f;
constexpr float kPanelSpacing = 2.6f;

void glassPanel(Object& parent, int index, int balls) {
  Object& panel = parent.addChild("GlassPanel" + std::to_string(index));
  // Index 0 lands at -5.2, index 2 at 0 and index 4 at 5.2. Panels 2.4 wide at a spacing of 2.6
  // leave gaps of 0.2, and the outermost edges at 6.4 stay within the field's half width of 7.
  float x = (static_cast<float>(index) - 2.0f) * kPanelSpacing;
  // Half the panel's height of 2.4, so the lower edge stands on the field, whose top is at 0.
  panel.transform().setLocalPosition({x, 1.2f, kPanelRowZ});
  glm::vec3 size(2.4f, 2.4f, 0.2f);
  panel.add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Box, size, {0.7f, 0.9f, 1.0f, 0.45f}});
  // A trigger volume: it reports the ball without stopping it.
  panel.add<engine::Collider>(engine::Collider::box(size, true));

  Object& number = panel.addChild("CanvasPart");
  // The pane's near face is at -0.1, so the number floats 0.05 in front of it, on the side of the
  // start position.
  number.transform().setLocalPosition({0.0f, 0.0f, -0.15f});
  // The panel's manager wakes as it is added, before it is handed its parts below, so the number
  // and the hidden crack are set here as it would set them.
  auto& text = number.add<engine::WorldText>(
      engine::WorldTextSettings{base::persianDigits(std::to_string(balls)), glm::vec4(1.0f), 0.9f});
  Object& breaks = panel.addChild("Breaks");
  breaks.add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Box, {2.4f, 0.3f, 0.2f}, {0.7f, 0.9f, 1.0f, 0.6f}});
  // The strip is 0.3 high, so its centre at -1.05 puts it between -1.2 and -0.9, flush with the
  // pane's lower edge.
  breaks.transform().setLocalPosition({0.0f, -1.05f, 0.0f});
  breaks.setActive(false);

  auto& glass = panel.add<game::WheelGlassManager>();
  glass.BallNumber = balls;
  glass.CanvasPart = &number;
  glass.BallNumberText = &text;
  glass.Breaks = &breaks;
  // A builder kept for later, not run here. It captures nothing, so it does not depend on anything
  // local to this function.
  glass.GlassEffect = [](Object& root) {
    engine::SoundTemplate s;
    s.clipName = "glass";
    engine::makeSoundTemplate(s)(root.addChild("GlassSound"));
    engine::ParticleSettings p;
    p.burstCount = 30;
    p.duration = 0.1f;
    p.startSpeed = 5.0f;
    p.coneAngle = 180.0f;
    p.gravity = 1.0f;
    p.startColour = {0.8f, 0.95f, 1.0f, 0.9f};
    p.destroyWhenDone = true;
    root.add<engine::ParticleEmitter>(p);
  };
}

// The end-of-level panels: the rating prompt and the offer of another try.
void bonusPanels(Object& canvas, game::FootBallHandler& ball) {
  Object& rate = ui_kit::modalPanel(canvas, "RatePanel", {600.0f, 460.0f});
  // The modal panel's first child is its box; labels and buttons go into it so that their anchors
  // are relative to the box and not to the whole screen.
  Object& box = *rate.child(0);
  ui_kit::label(box, "RateTitle", "از بازی راضی هستی؟", 44.0f, {0.5f, 0.78f}, {560.0f, 80.0f});
  ui_kit::label(box, "RateText", "با امتیاز دادن به ما کمک کن", 32.0f, {0.5f, 0.58f}, {560.0f, 70.0f});
  auto& comment = ui_kit::button(box, "CommentBtn", "امتیاز می‌دهم", {0.5f, 0.36f},
                                 {360.0f, 90.0f}, {0.0f, 0.0f});
  // The ball is passed as the listener's owner and also captured by reference, so the callback
  // must not outlive it.
  comment.onClick.add(ball, [&ball] { ball.CommentBtn(); });
  auto& later = ui_kit::button(box, "RateLaterBtn", "بعداً", {0.5f, 0.14f}, {260.0f, 76.0f}, {0.0f, 0.0f},
                               ui_kit::colours::kButtonQuiet, ui_kit::colours::kText);
  later.onClick.add(ball, [&ball] { ball.FinishBonusAndContinue(); });
  rate.setActive(false);
  ball.RatePanel = &rate;

  Object& more = ui_kit::modalPanel(canvas, "ContinueBonusPanel", {600.0f, 400.0f});
  Object& moreBox = *more.child(0);
  ui_kit::label(moreBox, "ContinueBonusText", "یک فرصت دیگر با دیدن ویدیو", 36.0f, {0.5f, 0.7f},
                {560.0f, 80.0f});
  auto& video = ui_kit::button(moreBox, "ContinueBonusVideoBtn", "دیدن ویدیو", {0.5f, 0.36f}, {360.0f, 90.0f},
                               {0.0f, 0.0f});
  video.onClick.add(ball, [&ball] { ball.ContinueBonusVideo(); });
  more.setActive(false);
  ball.ContinueBonusPanel = &more;
}

// The try panels: a caption over the first attempt, then the offer of a second one for a video.
void bonusTries(Object& canvas) {
  Object& tries = canvas.addChild("BonusTries");
  tries.add<engine::ui::RectTransform>().stretch();
  auto& handler = tries.add<game::BonusCanvasHandler>();
  // The handler's menu is the parent of both try panels, so the caption and the offer can be
  // reached through one object.
  handler.menu = &tries;

  Object& first = ui_kit::captionCard(tries, "BonusFirstTryPanel",
                                      "شیشه‌ها را بشکن و توپ جایزه بگیر",
                                      {0.5f, 0.8f}, {620.0f, 96.0f}, 34.0f);
  handler.firstTryPanel = &first;

  Object& second = ui_kit::modalPanel(tries, "BonusSecondTryPanel", {600.0f, 420.0f});
  Object& box = *second.child(0);
  ui_kit::label(box, "BonusSecondTryText", "یک ضربه‌ی دیگر با دیدن ویدیو", 36.0f,
                {0.5f, 0.74f}, {560.0f, 80.0f});
  ui_kit::bind(ui_kit::button(box, "BonusSecondTryVideoBtn", "ویدیو ببین", {0.5f, 0.44f}, {360.0f, 90.0f},
                              {0.0f, 0.0f}),
               handler, &game::BonusCanvasHandler::SecendVideoReq);
  ui_kit::bind(ui_kit::button(box, "BonusNoMoreTriesBtn", "نه، ممنون", {0.5f, 0.16f}, {260.0f, 76.0f},
                              {0.0f, 0.0f}, ui_kit::colours::kButtonQuiet, ui_kit::colours::kText),
               handler, &game::BonusCanvasHandler::NoMoreTries);
  // The offer starts hidden while the caption built above stays active, so the level opens on the
  // first attempt.
  second.setActive(false);
  handler.secondTryPanel = &second;
}

}  // namespace

void buildBonusScene(engine::World& world) {
  game::FootBallHandler& ball = buildBall(world, game::KickValues{}, game::BallValues{});
  ball.Bonus = true;

  Object& pitch = world.create("BonusPitch");
  // The box is 1 high and centred at -0.5, which puts the playing surface at 0. It runs from -4 to
  // 20 in depth, under both the start and the panels.
  solidBox(pitch, "Field", "Ground", {{0.0f, -0.5f, 8.0f}, {14.0f, 1.0f, 24.0f}}, ui_kit::colours::kPitch);
  // Spans 6.5 to 9.5 in depth, so a ball kicked from the start at 0 crosses the finish before it
  // reaches the glass at 14.
  triggerBox(pitch, "Finish", "Finish", {{0.0f, 1.0f, 8.0f}, {14.0f, 2.0f, 3.0f}});
  Object& start = pitch.addChild("StartPos");
  start.transform().setLocalPosition({0.0f, 0.3f, 0.0f});
  ball.MapStartpos.push_back(&start);
  for (std::size_t i = 0; i < kPanelBalls.size(); ++i) glassPanel(pitch, static_cast<int>(i), kPanelBalls[i]);

  // Under the canvas's loading and connection panels, so a video on its way covers its offer.
  buildMainCanvas(world, ball, [&ball](Object& canvas) {
    buildPlayCaptions(canvas, ball);
    bonusPanels(canvas, ball);
    bonusTries(canvas);
  });
  buildCameraAndLight(world, start.transform().position());
  // Looked up by path under the camera, so this has to follow buildCameraAndLight.
  ball.WinParticlePos = world.find("Main Camera/WinParticlePos");
}

}  // namespace vandrel::scenes
