#pragma once
// The parts every main-mode play scene shares: the ball with its controller, skins, effects and
// sounds; the play canvas with its kick area and captions; the camera and the light; and the
// pieces of a map (ground, trigger volumes, goal frame, defence blocks, obstacles).

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/level_data.hpp"
#include "scenes/season_look.hpp"

namespace vandrel::scenes {

inline constexpr int kBallSkinCount = 14;
// The colour of ball skin i (0 to kBallSkinCount - 1), for the skin chooser.
glm::vec4 ballSkinColour(int i);

// "Soccer Ball" (tag "Player"): body, shape, hidden own mesh and its FootBallHandler with the
// scene values and templates filled in. Adds the game's clips to the world's library.
// The ball's body (detached, tagged "Player": rigid body, sphere collider, mesh) from its values;
// every play scene's sounds are registered on the way.
std::unique_ptr<engine::Object> ballBody(engine::World& world, const game::BallValues& values);
game::FootBallHandler& buildBall(engine::World& world, const game::KickValues& kick,
                                 const game::BallValues& ball);

// "UICanvas" with the kick area "ShootTouch" and the captions the ball controller shows.
engine::Object& buildPlayCanvas(engine::World& world, game::FootBallHandler& ball);

// Where the play camera stands from the ball's spot and the point of the field it looks at. The
// stands fill and the final cup shows by the camera's distance along the field (z), so only its
// height, tilt and lens are free to frame the view; the distance behind stays 9. On a portrait
// screen the ball sits a fifth of the height above the bottom (the final-kick hint lies below it)
// and the crossbar of a 48-long map just clears the top bar.
inline constexpr glm::vec3 kCameraFromSpot{0.0f, 9.0f, -9.0f};
inline constexpr glm::vec3 kCameraLooksAt{0.0f, 0.0f, 9.9f};  // 25.5 degrees down
inline constexpr float kCameraFieldOfView = 60.0f;

// "Main Camera" looking up the field from behind `lookFrom`, and the sun.
void buildCameraAndLight(engine::World& world, glm::vec3 lookFrom);

// One map at `origin`: the root object named `name` with its ground, volumes, goal frame,
// blocks, obstacles, opponents and dressing in the colours of `look`, and a child "StartPos".
// The opponents need the templates of registerMapTemplates.
engine::Object& buildMap(engine::World& world, const game::MapData& map, glm::vec3 origin,
                         const std::string& name, const SeasonLook& look = seasonLook(1));

// The same pieces built on `root`, an object already placed (a template's root).
void fillMap(engine::World& world, engine::Object& root, const game::MapData& map,
             const SeasonLook& look = seasonLook(1));

// The ball's looks, effects and sounds, shared by the ball controllers of every mode: a skin of
// the given colour, a one-shot burst, the crash burst whose first child the crash tints, and a
// one-shot sound of one of the game's clips.
engine::Template ballSkinTemplate(glm::vec4 colour, float radius);
engine::Template effectBurst(glm::vec4 colour, int count, float speed, float size, float gravity = 0.0f);
engine::Template tintedEffectBurst();
engine::Template clipSound(const char* clip, float volume = 1.0f);

// The kick-style captions, sounds and effects the main and the record ball controllers share.
template <typename Ball>
void giveBallEffects(Ball& h) {
  h.ZelvoKick = "ضربه‌ی کناری";
  h.BrantokKick = "ضربه از راه دور";
  h.UpRightsKick = "ضربه به تیرک";
  h.GKKick = "گل از دست دروازه‌بان";
  h.TapSound = clipSound("kick");
  h.ZelvoSound = clipSound("whistle");
  h.BrantokSound = clipSound("whistle");
  h.UpRightsSound = clipSound("tap");
  h.LoseSound = clipSound("crash");
  h.LoseBall = effectBurst({1.0f, 1.0f, 1.0f, 1.0f}, 16, 3.0f, 0.12f, 1.0f);
  h.GoalParticle = effectBurst({1.0f, 0.9f, 0.3f, 1.0f}, 40, 6.0f, 0.2f);
  h.BrickParticle = effectBurst({0.7f, 0.35f, 0.2f, 1.0f}, 20, 4.0f, 0.15f, 1.0f);
  h.CrashParticle = tintedEffectBurst();
  h.NormalShootParticle = effectBurst({0.9f, 0.9f, 0.9f, 0.8f}, 8, 1.5f, 0.1f);
  h.WinParticle = effectBurst({0.3f, 0.9f, 1.0f, 1.0f}, 60, 8.0f, 0.25f, 0.5f);
  h.MissedAudioEffect = clipSound("crowd", 0.6f);
}

// A static box with a mesh and a solid shape, under parent.
engine::Object& solidBox(engine::Object& parent, const std::string& name, const std::string& tag,
                         const game::Volume& box, glm::vec4 colour);
// A trigger volume with no mesh, under parent.
engine::Object& triggerBox(engine::Object& parent, const std::string& name, const std::string& tag,
                           const game::Volume& box);

}  // namespace vandrel::scenes
