/*
 * Assembles the ball, the play canvas and the maps of the play scenes from engine components and
 * the game's own values. The ball is built detached, given its body, forces and effects, and
 * handed to the world last; the reference that comes back then goes to the canvas, whose captions
 * are written into the ball's own fields. A map hangs from one root with its pieces at local
 * positions, so moving the root moves them together. Skins, bursts and sounds are templates,
 * functions kept now and run later on an object.
 */
#include "scenes/play_scene_kit.hpp"

#include <array>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "engine/scene3d/trail.hpp"
#include "game/sounds/game_clips.hpp"
#include "scenes/main_canvas.hpp"
#include "scenes/map_pieces.hpp"
#include "scenes/play_captions.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

// The order is the skin number: buildBall makes one template per entry in this order, so `Ball[i]`
// matches `ballSkinColour(i)`. Entry 0 also stands in for numbers out of range. Keep the list as
// long as `kBallSkinCount`: missing entries would be filled with zeros, alpha included.
constexpr std::array<glm::vec4, kBallSkinCount> kSkinColours{{
    {1.00f, 1.00f, 1.00f, 1},
    {0.95f, 0.80f, 0.10f, 1},
    {0.90f, 0.20f, 0.20f, 1},
    {0.20f, 0.45f, 0.95f, 1},
    {0.10f, 0.70f, 0.35f, 1},
    {0.95f, 0.50f, 0.10f, 1},
    {0.60f, 0.25f, 0.80f, 1},
    {0.15f, 0.15f, 0.15f, 1},
    {0.95f, 0.45f, 0.70f, 1},
    {0.40f, 0.85f, 0.90f, 1},
    {0.75f, 0.60f, 0.40f, 1},
    {0.70f, 0.75f, 0.80f, 1},
    {0.55f, 0.80f, 0.20f, 1},
    {0.85f, 0.70f, 0.95f, 1},
}};

// A skin: the ball's colour with twelve darker patches, as on a stitched ball, so that it reads
// as a football at phone size and its roll shows.
engine::Template skin(glm::vec4 colour, float radius) {
  // Captured by value, because the template runs after this call has returned.
  return [colour, radius](Object& root) {
    root.add<engine::MeshRenderer>(
        engine::MeshSettings{engine::MeshShape::Sphere, glm::vec3(2.0f * radius), colour});
    // The mean of the channels decides which way the patches contrast. White (1.0) gets patches at
    // a quarter of its colour, 0.25 grey; the 0.15 black is mixed 70% toward white, giving 0.15 *
    // 0.3 + 0.7 = 0.745.
    float brightness = (colour.r + colour.g + colour.b) / 3.0f;
    glm::vec4 patch = brightness > 0.5f ? glm::vec4(glm::vec3(colour) * 0.25f, 1.0f)
                                        : glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.7f), 1.0f);
    // Patches toward the twelve corners of an icosahedron, each a sphere that just breaks the
    // surface (centre at 0.45, reaching 1.05 of the radius).
    constexpr float kGolden = 1.618f;
    // Two signs for `a`, two for `b` and three axis arrangements give the twelve corners.
    for (float a : {-1.0f, 1.0f})
      for (float b : {-1.0f, 1.0f})
        for (glm::vec3 d : {glm::vec3(0.0f, a, b * kGolden), glm::vec3(a, b * kGolden, 0.0f),
                            glm::vec3(a * kGolden, 0.0f, b)}) {
          Object& p = root.addChild("Patch");
          p.transform().setLocalPosition(glm::normalize(d) * radius * 0.45f);
          // Mesh sizes are diameters, so 1.2 means a patch radius of 0.6, and 0.45 + 0.6 = 1.05.
          // Each patch shows as a cap about 21 degrees from centre to rim; neighbouring corners
          // are about 63 degrees apart, so the caps stay separate.
          p.add<engine::MeshRenderer>(
              engine::MeshSettings{engine::MeshShape::Sphere, glm::vec3(1.2f * radius), patch, {}, false});
        }
  };
}

// A one-shot burst that removes itself when its particles are gone.
engine::Template burst(glm::vec4 colour, int count, float speed, float size, float gravity = 0.0f) {
  // The emitter takes its object with it when done, so run this on an object of its own, not on
  // one that has to last.
  return [=](Object& root) {
    engine::ParticleSettings s;
    s.burstCount = count;
    s.duration = 0.1f;
    s.lifetime = 0.8f;
    s.startSpeed = speed;
    s.startSize = size;
    s.startColour = colour;
    s.coneAngle = 180.0f;
    s.gravity = gravity;
    s.destroyWhenDone = true;
    root.add<engine::ParticleEmitter>(s);
  };
}

// The crash effect keeps its particles on its first child, which the crash tints.
engine::Template tintedBurst() {
  return [](Object& root) {
    Object& particles = root.addChild("Particles");
    burst(glm::vec4(1.0f), 24, 4.0f, 0.15f, 1.0f)(particles);
    // The root emits nothing; it outlives its child's particles, then removes the whole effect.
    engine::ParticleSettings holder;
    // Matches the burst's 0.1 s of emission plus 0.8 s of particle life. If either grows, raise
    // this too, or the root goes while its child's particles are still in the air.
    holder.duration = 0.9f;
    holder.destroyWhenDone = true;
    root.add<engine::ParticleEmitter>(holder);
  };
}

engine::Template sound(const char* clip, float volume = 1.0f) {
  engine::SoundTemplate t;
  t.clipName = clip;
  t.volume = volume;
  return engine::makeSoundTemplate(t);
}

}  // namespace

// Both ends are checked before the cast, since a negative number would turn into a huge index. For
// example, -1 and `kBallSkinCount` both give white.
glm::vec4 ballSkinColour(int i) {
  return i >= 0 && i < kBallSkinCount ? kSkinColours[static_cast<std::size_t>(i)] : kSkinColours[0];
}

// The caller owns the result and must pass it to `world.adopt` for it to join the scene; until
// then components can still be added.
std::unique_ptr<Object> ballBody(engine::World& world, const game::BallValues& values) {
  // Every sound of a play scene (ball, canvas, dressing) names one of the game's clips.
  game::addGameClips(world.subsystem<engine::AudioSystem>().clips());
  auto ball = world.createDetached("Soccer Ball");
  ball->setTag("Player");
  engine::RigidBodySettings body;
  body.mass = values.mass;
  body.drag = values.drag;
  body.angularDrag = 0.2f;
  ball->add<engine::RigidBody>(body);
  engine::ColliderSettings shape = engine::Collider::sphere(values.radius);
  shape.material.bounciness = values.bounciness;
  ball->add<engine::Collider>(shape);
  ball->add<engine::MeshRenderer>(
      engine::MeshSettings{engine::MeshShape::Sphere, glm::vec3(2.0f * values.radius), glm::vec4(1.0f)});
  return ball;
}

game::FootBallHandler& buildBall(engine::World& world, const game::KickValues& kick,
                                 const game::BallValues& values) {
  auto ball = ballBody(world, values);

  auto& h = ball->add<game::FootBallHandler>();
  h.ShootForceStart = h.ShootForce = kick.shootForce;
  h.UpForceStart = h.UpForce = kick.upForce;
  h.FinalForce = kick.finalForce;
  h.FinalUpForce = kick.finalUpForce;
  h.DefaultTimer = 1.5f;
  h.MedalTimer = 1.0f;
  h.ProgressTimer = 0.3f;
  // Skins are 2% larger than the body: at a radius of 0.5 the skin's is 0.51, so it encloses the
  // plain white sphere instead of sharing its surface. The collider keeps the unscaled radius.
  for (const glm::vec4& c : kSkinColours) h.Ball.push_back(skin(c, values.radius * 1.02f));
  giveBallEffects(h);
  // The goal's celebration: the crowd cheers and confetti in the kit's colours rains over the
  // goal, on top of the goal's burst. Few, small particles: within the frame's budget.
  h.GoalCheer = clipSound("crowd", 0.9f);
  // A burst has a single start colour, hence three templates; together they release 24 + 24 + 16 =
  // 64 particles.
  h.GoalConfetti = {effectBurst({0.97f, 0.71f, 0.11f, 1.0f}, 24, 7.0f, 0.14f, 2.0f),
                    effectBurst({0.88f, 0.20f, 0.22f, 1.0f}, 24, 7.0f, 0.14f, 2.0f),
                    effectBurst({1.0f, 1.0f, 1.0f, 1.0f}, 16, 6.0f, 0.12f, 2.0f)};
  h.Trail = [](Object& root) {
    root.add<engine::Trail>(engine::TrailSettings{0.4f, 0.35f, 0.0f, glm::vec4(1.0f)});
  };
  h.ignoreUntagged = false;
  // Only ownership moves here, the object stays where it is, so `h` remains valid for as long as
  // the ball exists.
  world.adopt(std::move(ball));
  return h;
}

// Needs a finished ball. The captions leave raw pointers to canvas objects in it, so the canvas
// must last as long as the ball uses them.
Object& buildPlayCanvas(engine::World& world, game::FootBallHandler& ball) {
  return buildMainCanvas(world, ball, [&ball](Object& canvas) { buildPlayCaptions(canvas, ball); });
}

// The mesh and the collider take the same full size, so what is seen is what is hit.
Object& solidBox(Object& parent, const std::string& name, const std::string& tag, const game::Volume& box,
                 glm::vec4 colour) {
  Object& o = parent.addChild(name);
  o.setTag(tag);
  o.transform().setLocalPosition(box.center);
  o.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, box.size, colour});
  o.add<engine::Collider>(engine::Collider::box(box.size));
  return o;
}

// Has no mesh, so it is invisible, and its collider is a trigger, which reports the ball without
// stopping it.
Object& triggerBox(Object& parent, const std::string& name, const std::string& tag, const game::Volume& box) {
  Object& o = parent.addChild(name);
  o.setTag(tag);
  o.transform().setLocalPosition(box.center);
  o.add<engine::Collider>(engine::Collider::box(box.size, true));
  return o;
}

Object& buildMap(engine::World& world, const game::MapData& map, glm::vec3 origin, const std::string& name,
                 const SeasonLook& look) {
  Object& root = world.create(name);
  root.transform().setPosition(origin);
  fillMap(world, root, map, look);
  return root;
}

// Positions are local to `root`. Repeated pieces such as "Edge" share one name, so a search by
// name cannot tell them apart.
void fillMap(engine::World& world, Object& root, const game::MapData& map, const SeasonLook& look) {
  Object& start = root.addChild("StartPos");
  start.transform().setLocalPosition(map.start);

  solidBox(root, "Field", "Ground", map.field, look.pitch);
  triggerBox(root, "Finish", "Finish", map.finish);
  triggerBox(root, "Goal", "Goal", map.goal);
  for (const auto& v : map.edges) triggerBox(root, "Edge", "Edge", v);
  for (const auto& v : map.distanceMedals) triggerBox(root, "DistanceMedal", "DistanceMedal", v);
  for (const auto& v : map.tutorials) triggerBox(root, "Tutorial", "Tutorial", v);

  // The goal frame: two posts and a crossbar, and a net of plain walls that stops the ball.
  const game::GoalFrame& f = map.upRights;
  constexpr float kBar = 0.2f;
  glm::vec4 white(0.95f, 0.95f, 0.95f, 1.0f);
  // `f.center` is the middle of the goal mouth at its foot. With a width of 4, the posts stand at
  // 2.1 to either side and their inner faces at 2.0, leaving the opening exactly as wide as the
  // data says.
  for (float side : {-1.0f, 1.0f})
    solidBox(
        root, side < 0 ? "LeftPost" : "RightPost", "UpRights",
        {f.center + glm::vec3(side * (f.width + kBar) / 2.0f, f.height / 2.0f, 0.0f), {kBar, f.height, kBar}},
        white);
  // Rests on top of the posts and reaches their outer faces: 4.4 long for a width of 4.
  solidBox(root, "Crossbar", "UpRights",
           {f.center + glm::vec3(0.0f, f.height + kBar / 2.0f, 0.0f), {f.width + 2 * kBar, kBar, kBar}},
           white);
  constexpr float kDepth = 3.5f;
  glm::vec4 net(0.85f, 0.85f, 0.85f, 0.35f);
  solidBox(root, "NetBack", "Untagged",
           {f.center + glm::vec3(0.0f, f.height / 2.0f, kDepth), {f.width + 2 * kBar, f.height, 0.1f}}, net);
  // The side walls run from the goal line to the back wall, centred on the posts' outer faces.
  for (float side : {-1.0f, 1.0f})
    solidBox(root, "NetSide", "Untagged",
             {f.center + glm::vec3(side * (f.width / 2.0f + kBar), f.height / 2.0f, kDepth / 2.0f),
              {0.1f, f.height, kDepth}},
             net);

  for (const auto& block : map.defence) solidBox(root, "Defence", "Defence", block, look.block);
  for (const auto& o : map.obstacles) buildObstacle(world, root, o, look);
  for (const auto& o : map.opponents) buildOpponent(world, root, o);
  dressMap(root, map, look);
}

// Uses the radius as given; the 2% enlargement belongs to buildBall, so add it here if the skin is
// to cover a ball's own sphere.
engine::Template ballSkinTemplate(glm::vec4 colour, float radius) {
  return skin(colour, radius);
}
engine::Template effectBurst(glm::vec4 colour, int count, float speed, float size, float gravity) {
  return burst(colour, count, speed, size, gravity);
}
engine::Template tintedEffectBurst() {
  return tintedBurst();
}
// The clip is found by name, so it must be among those ballBody registers through `addGameClips`.
engine::Template clipSound(const char* clip, float volume) {
  return sound(clip, volume);
}

}  // namespace vandrel::scenes
