// The moving hazards and small components of a season map: shooters, rising blocks, falling
// rocks, geysers, presses, runners, brick walls, gates, force fields, teleporters, tumbleweed,
// block spawners and random sounds, each built with its component and the scene values of the
// level file.

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/colliding_particles.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene3d/mesh_renderer.hpp"
#include "engine/scene3d/particle_emitter.hpp"
#include "game/play/level/brick_handler.hpp"
#include "game/play/level/gates.hpp"
#include "game/play/level/housekeeping.hpp"
#include "game/play/level/motion.hpp"
#include "game/play/obstacles/falling_rocks.hpp"
#include "game/play/obstacles/obstacle_manager.hpp"
#include "game/play/obstacles/presses.hpp"
#include "game/play/obstacles/rising_obstacle.hpp"
#include "game/play/opponents/bullet_removers.hpp"
#include "game/play/opponents/police_shooting.hpp"
#include "scenes/map_pieces.hpp"

namespace vandrel::scenes {

using engine::Object;

namespace {

// These are names in the world's template registry, and components refer to templates by them.
// kBulletTemplate is just a prefix, completed by uniqueTemplate; the others are registered as they
// stand in registerHazardTemplates.
constexpr const char* kBulletTemplate = "Bullet";
constexpr const char* kRockTemplate = "Rock";
constexpr const char* kRockDebrisTemplate = "RockDebris";
constexpr const char* kRockHitSound = "RockHit";
constexpr const char* kRockRoarSound = "RockRoar";
constexpr const char* kGateSound = "GateSound";
constexpr const char* kShotSound = "ShotSound";
constexpr float kBulletRadius = 0.2f;
constexpr float kShotHeight = 0.45f;  // bullets fly at the ball's height
constexpr float kRockRadius = 0.6f;
// That makes a brick's cell 0.8 long, 0.4 high and 0.4 deep.
constexpr float kBrick = 0.4f;  // a brick is 2 x 1 x 1 of this

// A colour the hazards share, so that a player learns "orange and black means danger".
const glm::vec4 kDanger{1.0f, 0.45f, 0.05f, 1.0f};
const glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};

// The hazards' small parts cast no shadow unless asked.
Object& meshChild(Object& parent, const char* name, engine::MeshShape shape, glm::vec3 at, glm::vec3 size,
                  glm::vec4 colour, bool shadows = false) {
  return pieceMesh(parent, name, shape, at, size, colour, shadows);
}

// A flat mark on the grass over a trigger volume, so that a player sees where it is.
void groundMark(Object& trigger, const game::Volume& v, glm::vec4 colour) {
  // The trigger's origin is the centre of its volume, so half the height down is the volume's
  // floor. For a volume 2 high the mark sits at -0.98; being 0.02 thick, it spans 0.01 to 0.03
  // above the floor and does not flicker against the grass.
  meshChild(trigger, "Mark", engine::MeshShape::Box, {0.0f, -v.size.y / 2.0f + 0.02f, 0.0f},
            {v.size.x, 0.02f, v.size.z}, colour);
}

// Makes an invisible trigger box as a child of the map root and returns it for the caller to add
// its component. Volumes are given relative to the map, while instantiate takes a position in the
// world, so the root's position is added here and in the builders below.
Object& trigger(engine::World& world, Object& root, const char* name, const game::Volume& v) {
  return world.instantiate([&](Object& t) { t.add<engine::Collider>(engine::Collider::box(v.size, true)); },
                           name, root.transform().position() + v.center, glm::quat(1, 0, 0, 0), &root);
}

// Sparks that fly from the spot and end the attempt when one touches the ball; drawn by a
// particle effect with the same start.
engine::Template debris(int count, float speed, float spread, glm::vec4 colour) {
  // Captured by value, because a registered template runs long after the arguments of this call
  // are gone. Builders passed straight to instantiate may capture by reference, since they have
  // run by the time it returns.
  return [=](Object& d) {
    d.setTag("StoneParticles");
    engine::CollidingParticleSettings c;
    c.burstOnEnable = count;
    c.lifetime = 1.0f;
    c.speed = speed;
    c.spreadDegrees = spread;
    c.radius = 0.12f;
    d.add<engine::CollidingParticleEmitter>(c);
    d.add<game::play::particleCollision>();
    engine::ParticleSettings s;
    // Count, lifetime, speed and spread repeat the values of the colliding emitter above. They
    // have to change together, or the player would see sparks where nothing collides and be hit
    // where nothing is drawn.
    s.burstCount = count;
    s.duration = 0.1f;
    s.lifetime = 1.0f;
    s.startSpeed = speed;
    s.startSize = 0.3f;
    s.startColour = colour;
    s.coneAngle = spread;
    s.gravity = 1.0f;
    Object& sparks = d.addChild("Sparks");
    // A turn of -90 degrees about x carries the forward z axis onto y.
    sparks.transform().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // up
    sparks.add<engine::ParticleEmitter>(s);
    // Longer than the 1.0 second a spark lives plus the 0.1 second burst, so the object is not
    // removed while sparks are still in flight.
    d.add<game::play::DestroyerTimer>().timer = 1.5f;
  };
}

engine::SoundTemplate clip(const char* name, float volume) {
  engine::SoundTemplate t;
  t.clipName = name;
  t.volume = volume;
  return t;
}

// A template registered under a name that no other entry uses.
std::string uniqueTemplate(engine::World& world, const Object& root, const char* kind, std::size_t i,
                           engine::Template builder) {
  // Kind "Geyser", a root named "Map3" and index 2 give "Geyser/Map3/2". The name is unique as
  // long as map roots have different names and the index differs within a kind.
  std::string name = std::string(kind) + "/" + root.name() + "/" + std::to_string(i);
  world.registerTemplate(name, std::move(builder));
  return name;
}

// The object's origin is at gun height, and the trigger zone is centred there too. Its bullet
// template is keyed by the speed in hundredths, so 6.5 gives 650, and shooters of equal speed on
// one map end up with the same template name and an equivalent bullet.
void buildShooter(engine::World& world, Object& root, const game::Shooter& s) {
  world.instantiate(
      [&](Object& o) {
        o.add<engine::Collider>(engine::Collider::box(s.zone, true));
        // The origin is 0.45 above the ground, so a cylinder 0.45 high centred half that distance
        // below it reaches from the ground to the gun.
        meshChild(o, "Base", engine::MeshShape::Cylinder, {0.0f, -kShotHeight / 2.0f, 0.0f},
                  {1.0f, kShotHeight, 1.0f}, kDark, true);
        Object& pivot = o.addChild("Pivot");
        meshChild(pivot, "Head", engine::MeshShape::Sphere, {}, glm::vec3(0.7f), kDanger, true);
        meshChild(pivot, "Barrel", engine::MeshShape::Box, {0.0f, 0.0f, 0.55f}, {0.22f, 0.22f, 0.7f}, kDark);
        // The barrel's tip is at 0.55 + 0.35 = 0.9, so bullets start 0.1 beyond it. The muzzle,
        // like the head and barrel, is a child of the pivot and turns with it.
        pivot.addChild("Muzzle").transform().setLocalPosition({0.0f, 0.0f, 1.0f});
        auto& p = o.add<game::play::PoliceShooting>();
        p.Pivot = &pivot;
        p.StartPos = pivot.findChild("Muzzle");
        p.ShootTime = s.every;
        p.AudioEffect = kShotSound;
        // One bullet template per speed: the bullet flies along its own forward axis.
        p.Bullet =
            uniqueTemplate(world, root, kBulletTemplate, std::size_t(s.bulletSpeed * 100.0f),
                           [speed = s.bulletSpeed](Object& b) {
                             b.setTag("Defence");
                             b.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Sphere,
                                                                              glm::vec3(2.0f * kBulletRadius),
                                                                              {1.0f, 0.15f, 0.1f, 1.0f},
                                                                              {},
                                                                              false});
                             b.add<engine::Collider>(engine::Collider::sphere(kBulletRadius));
                             auto& m = b.add<game::play::ObstacleManager>();
                             m.SelectAxis = game::play::ObstacleManager::EnumAxis::Z;
                             m.ActiveMove = true;
                             // Moving in its own space lets the bullet follow the direction it was
                             // spawned with; in world space every bullet would travel along the
                             // same z axis whatever the gun's aim.
                             m.WorldSpaceMove = false;
                             // The mover steps 0.1 x MoveSpeed per physics step. A speed of 10
                             // becomes 2, or 0.2 per step, which is 10 a second at 50 steps a
                             // second.
                             m.MoveSpeed = speed / 5.0f;
                             b.add<game::play::DestroyBullet>().timer = 3.0f;
                           });
      },
      "Shooter", root.transform().position() + s.position + glm::vec3(0.0f, kShotHeight, 0.0f),
      glm::quat(1, 0, 0, 0), &root);
}

// Builds a block that rises and the bridge volumes that belong to it as children of one object
// centred on the block. The pro flag selects a different bridge component and a different rising
// component, so both choices must be made alike.
void buildRising(engine::World& world, Object& root, const game::Rising& r, const SeasonLook& look,
                 bool pro) {
  world.instantiate(
      [&](Object& o) {
        for (const game::Volume& b : r.bridges) {
          Object& bridge = o.addChild("Bridge");
          // Bridge centres are given relative to the map, but the parent stands at the block's
          // centre. A bridge at depth 10 for a block at depth 14 therefore gets a local depth of
          // -4.
          bridge.transform().setLocalPosition(b.center - r.block.center);
          bridge.add<engine::Collider>(engine::Collider::box(b.size, true));
          if (pro)
            bridge.add<game::play::ColliderBridge>().parent = &o;
          else
            bridge.add<game::play::ColliderBridgeMain>().parent = &o;
          groundMark(bridge, b, {kDanger.r, kDanger.g, kDanger.b, 0.45f});
        }
        Object& block = o.addChild("Block");  // the last child: the block that rises
        block.setTag("Defence");
        block.add<engine::MeshRenderer>(
            engine::MeshSettings{engine::MeshShape::Box, r.block.size, look.block});
        block.add<engine::Collider>(engine::Collider::box(r.block.size));
        // RisingObstacle derives from RisingObstaclesMain, so one base reference serves both modes
        // and the settings below are written once.
        game::play::RisingObstaclesMain& rising =
            pro ? o.add<game::play::RisingObstacle>() : o.add<game::play::RisingObstaclesMain>();
        rising.multipleObstacles = true;
        rising.obstacle = &block;
        rising.speed = r.speed;
        rising.yLimit = r.height;
        rising.reposDelay = r.delay;
      },
      "RisingBlock", root.transform().position() + r.block.center, glm::quat(1, 0, 0, 0), &root);
}

// Nothing falls yet: the zone receives the names of the shared rock and roar templates and the
// offsets for the drop, and the rocks are made from those later.
void buildRocks(engine::World& world, Object& root, const game::Rocks& r) {
  Object& zone = trigger(world, root, "DropZone", r.trigger);
  auto& drop = zone.add<game::play::FallingObjectTrigger>();
  drop._object = kRockTemplate;
  drop.roaringSound = kRockRoarSound;
  drop.zOffset = r.ahead;
  drop.yOffset = r.height;
  drop.minX = r.spreadLow;
  drop.maxX = r.spreadHigh;
  drop.twice = r.twice;
  // Scorched grass where the rocks come down (the zone's floor is the ground).
  float ground = r.trigger.center.y - r.trigger.size.y / 2.0f;
  // The mark belongs to the root, not the zone, because it lies ahead of the trigger. With a
  // spread of -2 to 4 its centre is shifted by 1 and its width is 6 + 1.2 = 7.2: the extra rock
  // radius on either side covers a rock that lands at the limit.
  meshChild(root, "RockMark", engine::MeshShape::Box,
            {r.trigger.center.x + (r.spreadLow + r.spreadHigh) / 2.0f, ground + 0.02f,
             r.trigger.center.z + r.ahead},
            {r.spreadHigh - r.spreadLow + 2.0f * kRockRadius, 0.02f, 2.0f}, {0.3f, 0.24f, 0.2f, 0.8f});
}

void buildHazard(engine::World& world, Object& root, std::size_t i, const game::Hazard& h) {
  // Each geyser gets its own template because the speed is baked into the builder; the index keeps
  // two geysers of one map from replacing each other's.
  std::string geyser =
      uniqueTemplate(world, root, "Geyser", i, debris(24, h.speed, 12.0f, {1.0f, 0.55f, 0.1f, 1.0f}));
  world.instantiate(
      [&](Object& o) {
        meshChild(o, "Vent", engine::MeshShape::Cylinder, {0.0f, 0.03f, 0.0f}, {1.2f, 0.06f, 1.2f}, kDark);
        meshChild(o, "Glow", engine::MeshShape::Cylinder, {0.0f, 0.07f, 0.0f}, {0.7f, 0.04f, 0.7f}, kDanger);
        auto& g = o.add<game::play::BallPathGenerator>();
        g.Obstacle = geyser;
        g.timer = h.every;
      },
      "Geyser", root.transform().position() + h.position, glm::quat(1, 0, 0, 0), &root);
}

// Two walls face each other across a gap, with a trigger filling the space between them. The
// object's origin is at half the wall height above the given centre, so that centre is a point on
// the ground.
void buildPress(engine::World& world, Object& root, const game::Press& p) {
  world.instantiate(
      [&](Object& o) {
        // The walls must be children 0 and 1; wall 0 moves toward -x, wall 1 toward +x.
        for (float side : {1.0f, -1.0f}) {
          // The first pass uses side 1, so child 0 starts at +x and closes toward -x. With a gap
          // of 3 and walls 1 thick the centres are at 2 and -2, which puts the inner faces at 1.5
          // and -1.5.
          Object& wall = o.addChild("PressWall");
          wall.setTag("Defence");
          wall.transform().setLocalPosition({side * (p.gap + p.wall.x) / 2.0f, 0.0f, 0.0f});
          wall.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, p.wall, kDark});
          // Made 0.02 larger than the wall in width and depth, so the stripe stands out 0.01 on
          // each side instead of sharing the wall's surface.
          meshChild(wall, "Stripe", engine::MeshShape::Box, {0.0f, p.wall.y * 0.25f, 0.0f},
                    {p.wall.x + 0.02f, p.wall.y * 0.15f, p.wall.z + 0.02f}, kDanger);
          wall.add<engine::Collider>(engine::Collider::box(p.wall));
          auto& m = wall.add<game::play::ObstacleManager>();
          m.SelectAxis = game::play::ObstacleManager::EnumAxis::X;
        }
        o.add<engine::Collider>(engine::Collider::box({p.gap, p.wall.y, p.wall.z}, true));
        auto& press = o.add<game::play::PressTrigger>();
        press.speed = p.speed / 5.0f;  // the walls' movers step 0.1 x this per physics step
        press.reposDelay = p.delay;
        // This leaves just the builder: a silent press is already complete here, and what follows
        // adds the sound alone.
        if (!p.sound) return;
        // The thud where the walls meet: each wall carries a "Press" core inside it (the ball meets
        // the wall first), moved as a kinematic body so that the still volume in the middle hears it.
        for (std::size_t i = 0; i < 2; ++i) {
          Object& wall = *o.child(i);
          wall.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
          Object& core = wall.addChild("PressCore");
          core.setTag("Press");
          // At 0.8 of the wall's size the core stays inside it. For a wall 1 thick the core's face
          // is 0.1 behind the wall's, and the thud volume reaches 0.1 from the middle, so the core
          // touches it just as the wall's face arrives at the centre.
          core.add<engine::Collider>(engine::Collider::box(p.wall * 0.8f));
        }
        Object& thud = o.addChild("PressThud");
        // Added after the walls, which keeps them as children 0 and 1.
        thud.add<engine::Collider>(engine::Collider::box({0.2f, p.wall.y * 0.5f, p.wall.z * 0.5f}, true));
        auto& clips = world.subsystem<engine::AudioSystem>().clips();
        thud.add<engine::SoundSource>(clips.get("crash"),
                                      engine::SoundSettings{0.7f, false, false, false, false});
        thud.add<game::play::HitSoundManager>();
      },
      "Press", root.transform().position() + p.center + glm::vec3(0.0f, p.wall.y / 2.0f, 0.0f),
      glm::quat(1, 0, 0, 0), &root);
}

void buildLoop(engine::World& world, Object& root, const game::Loop& l, const SeasonLook& look) {
  // An empty object to measure the block's distance from. It is a child of the root and not of the
  // block, so it stays still while the block moves.
  Object& centre = world.instantiate([](Object&) {}, "LoopCentre", root.transform().position() + l.around,
                                     glm::quat(1, 0, 0, 0), &root);
  world.instantiate(
      [&](Object& o) {
        o.setTag("Defence");
        o.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, l.block.size, look.block});
        meshChild(o, "Stripe", engine::MeshShape::Box, {0.0f, l.block.size.y * 0.3f, 0.0f},
                  {l.block.size.x + 0.02f, l.block.size.y * 0.15f, l.block.size.z + 0.02f}, kDanger);
        o.add<engine::Collider>(engine::Collider::box(l.block.size));
        auto& m = o.add<game::play::LoopMovement>();
        m.centerObject = &centre;
        m.speed = l.speed;
        m.minDistance = l.min;
        m.maxDistance = l.max;
        m.open = true;  // under way from the start
      },
      "LoopBlock", root.transform().position() + l.block.center, glm::quat(1, 0, 0, 0), &root);
}

// The wall is built first because the start and stop triggers refer to its MovingTrigger. It is
// kinematic, so its component moves it and neither gravity nor a hit does.
void buildRunner(engine::World& world, Object& root, const game::Runner& r, const SeasonLook& look) {
  Object& runner = world.instantiate(
      [&](Object& o) {
        o.setTag("Wall");
        o.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
        o.add<engine::Collider>(engine::Collider::box(r.wall.size));
        o.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, r.wall.size, look.wall});
        o.add<game::play::MovingTrigger>().speed = r.speed;
      },
      "Runner", root.transform().position() + r.wall.center, glm::quat(1, 0, 0, 0), &root);
  // One handle is shared by both triggers, so start and stop act on the same runner.
  engine::Handle<game::play::MovingTrigger> moving = runner.get<game::play::MovingTrigger>();
  Object& start = trigger(world, root, "RunnerStart", r.activator);
  start.add<game::play::MovingTriggerActivator>().movingTrigger = moving;
  groundMark(start, r.activator, {look.wall.r, look.wall.g, look.wall.b, 0.35f});
  auto& stop = trigger(world, root, "RunnerStop", r.stop).add<game::play::CloseGate>();
  // CloseGate serves more than one kind of target; these flags turn the press off and the runner
  // on, and the handle below says which runner.
  stop.press = false;
  stop.movingTrigger = true;
  stop.movingTriggerTarget = moving;
}

void buildBricks(engine::World& world, Object& root, std::size_t i, const game::Bricks& b) {
  // The bricks are not laid here. They are registered as a template, with b copied into it, and
  // the object placed below holds a BrickHandler that knows the template's name.
  std::string wall = uniqueTemplate(world, root, "BrickWall", i, [b](Object& w) {
    for (int row = 0; row < b.rows; ++row)
      for (int col = 0; col < b.columns; ++col) {
        Object& brick = w.addChild("Brick");
        brick.setTag("Brick");
        // Every other row is offset by half a brick, as a wall is laid.
        float x = (float(col) - float(b.columns - 1) / 2.0f + (row % 2 ? 0.25f : -0.25f)) * 2.0f * kBrick;
        // With 5 columns the first brick of row 0 is at (0 - 2 - 0.25) x 0.8 = -1.8 and that of
        // row 1 at -1.4, half a brick further. Row 0 is centred 0.2 up, so the wall's origin is
        // the middle of its foot.
        brick.transform().setLocalPosition({x, kBrick * (float(row) + 0.5f), 0.0f});
        // Trimming 0.02 from length and height leaves a small gap between neighbours, so the
        // bodies do not start out overlapping and push each other apart.
        glm::vec3 size(2.0f * kBrick - 0.02f, kBrick - 0.02f, kBrick);
        float shade = (row + col) % 2 ? 0.85f : 1.0f;
        brick.add<engine::MeshRenderer>(engine::MeshSettings{
            engine::MeshShape::Box, size, {0.72f * shade, 0.32f * shade, 0.2f * shade, 1}});
        brick.add<engine::RigidBody>(engine::RigidBodySettings{.mass = 0.15f, .drag = 0.5f});
        brick.add<engine::Collider>(engine::Collider::box(size));
      }
  });
  world.instantiate([&](Object& o) { o.add<game::play::BrickHandler>().BrickWall = wall; }, "Bricks",
                    root.transform().position() + b.center, glm::quat(1, 0, 0, 0), &root);
}

// Makes a controller with one state, a 0.6 second slide that moves the door straight down by
// depth. The track finds its target by the child name "Door", so the child made in buildGate must
// keep that name, and the keys start at the door's local zero.
engine::ControllerRef gateOpening(float depth) {
  engine::AnimatorState open{"open", 0.6f, false, 1.0f, {}};
  open.tracks = {engine::KeyframeTrack::position("Door", {{0.0f, {0, 0, 0}}, {0.6f, {0, -depth, 0}}})};
  return std::make_shared<engine::AnimatorController>(engine::boolSwitchedController({open}));
}

void buildGate(engine::World& world, Object& root, const game::Gate& g, const SeasonLook& look) {
  Object& gate = world.instantiate(
      [&](Object& o) {
        Object& door = o.addChild("Door");
        door.setTag("Wall");
        door.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, g.gate.size, look.wall});
        meshChild(door, "Bar", engine::MeshShape::Box, {0.0f, g.gate.size.y * 0.3f, 0.0f},
                  {g.gate.size.x + 0.02f, 0.15f, g.gate.size.z + 0.02f}, {1.0f, 0.85f, 0.1f, 1.0f});
        door.add<engine::Collider>(engine::Collider::box(g.gate.size));
        // The door sinks into the ground when it opens.
        o.add<engine::Animator>(gateOpening(g.gate.size.y + 0.05f)).setEnabled(false);
      },
      "Gate", root.transform().position() + g.gate.center, glm::quat(1, 0, 0, 0), &root);
  // Made after the gate, because the button keeps a pointer to it.
  Object& button = trigger(world, root, "GateButton", g.button);
  auto& b = button.add<game::play::GateButtonManager>();
  b.Gate = &gate;
  b.SoundEffect = kGateSound;
  groundMark(button, g.button, {1.0f, 0.85f, 0.1f, 0.6f});
}

void buildForceField(engine::World& world, Object& root, const game::ForceField& f) {
  Object& field = trigger(world, root, "ForceField", f.box);
  // The sign of the force gives its direction, and a force of zero takes the blue tint as well.
  field.add<game::play::GravitySystem>().Gforce = f.force;
  // Blue pushes, purple pulls.
  glm::vec4 tint = f.force >= 0 ? glm::vec4(0.3f, 0.7f, 1.0f, 0.22f) : glm::vec4(0.75f, 0.3f, 1.0f, 0.22f);
  field.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, f.box.size, tint, {}, false});
}

void buildTeleporter(engine::World& world, Object& root, const game::Teleporter& t) {
  glm::vec4 violet(0.65f, 0.25f, 1.0f, 0.8f);
  Object& entry = trigger(world, root, "Teleporter", t.entry);
  auto& to = entry.add<game::play::TransformManager>();
  for (const glm::vec3& e : t.exits) {
    // Destinations are stored as positions in the world, so the root's position is added, while
    // the disc below is a child of the root and uses map coordinates. The destination keeps the
    // exit's own height; the disc always lies at ground level.
    to.Destination.push_back(root.transform().position() + e);
    meshChild(root, "TeleportExit", engine::MeshShape::Cylinder, {e.x, 0.02f, e.z}, {1.4f, 0.02f, 1.4f},
              violet);
  }
  groundMark(entry, t.entry, violet);
}

void buildTumbleweed(engine::World& world, Object& root, const game::TumbleweedLane& t) {
  // A lane from x = 6 to x = -6 gives true, and one from -6 to 6 gives false.
  bool right = t.to < t.position.x;  // "right" rolls along -x
  const char* weed = right ? "TumbleweedLeftward" : "TumbleweedRightward";
  // The name depends on the direction alone, so lanes that roll the same way register it again
  // with an equivalent builder. Anything that varies by lane, such as the speed, must go on the
  // spawner and not into this template.
  world.registerTemplate(weed, [right](Object& w) {
    w.setTag("Wall");
    w.add<engine::RigidBody>(engine::RigidBodySettings{.useGravity = false, .isKinematic = true});
    w.add<engine::Collider>(engine::Collider::sphere(0.5f));
    glm::vec4 straw(0.72f, 0.58f, 0.34f, 1.0f);
    w.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Sphere, glm::vec3(0.9f), straw});
    for (glm::vec3 d : {glm::vec3(0.3f, 0.2f, 0), glm::vec3(-0.25f, -0.1f, 0.2f), glm::vec3(0, 0.3f, -0.25f)})
      meshChild(w, "Twigs", engine::MeshShape::Sphere, d, glm::vec3(0.45f),
                straw * glm::vec4(0.75f, 0.75f, 0.75f, 1));
    auto& m = w.add<game::play::TumbleweedMovement>();
    m.right = right;
  });
  // Raised by the collider's radius of 0.5, so the weed rolls on the ground and not half sunk in
  // it.
  glm::vec3 at = root.transform().position() + t.position + glm::vec3(0.0f, 0.5f, 0.0f);
  world.instantiate(
      [&](Object& o) {
        auto& spawner = o.add<game::play::Tumbleweed>();
        spawner.tumbleweed = weed;
        spawner.spawnTime = t.every;
        spawner.firstSpawnDelay = t.first;
        spawner.speed = t.speed;
      },
      "TumbleweedSpawner", at, glm::quat(1, 0, 0, 0), &root);
  // The far end of the lane: a trigger 1 thick across the weed's path, at the spawner's height and
  // depth. Its x comes from the lane's end, relative to the root just like the lane's start.
  world.instantiate(
      [](Object& o) {
        o.add<engine::Collider>(engine::Collider::box({1.0f, 4.0f, 4.0f}, true));
      },
      "TumbDestroyer", {root.transform().position().x + t.to, at.y, at.z}, glm::quat(1, 0, 0, 0), &root);
}

void buildPathSpawner(engine::World& world, Object& root, std::size_t i, const game::PathSpawner& p) {
  // Size, speed and life are baked into the block, so every spawner needs its own template, and p
  // is copied because the builder outlives this call.
  std::string block = uniqueTemplate(world, root, "PathBlock", i, [p](Object& b) {
    b.setTag("Defence");
    b.add<engine::MeshRenderer>(engine::MeshSettings{engine::MeshShape::Box, p.size, kDanger});
    b.add<engine::Collider>(engine::Collider::box(p.size));
    auto& m = b.add<game::play::ObstacleManager>();
    m.SelectAxis = game::play::ObstacleManager::EnumAxis::Z;
    m.ActiveMove = true;
    // The same conversion as for the bullets, with the sign turned: a speed of 5 gives -1, a step
    // of -0.1 along z.
    m.MoveSpeed = -p.speed / 5.0f;  // down the field, toward the ball
    b.add<game::play::DestroyerTimer>().timer = p.life;
  });
  world.instantiate(
      [&](Object& o) {
        // The spawner is raised by half a block so that blocks appear standing on the ground; the
        // hatch is lowered by the same amount less 0.02 to lie just above it. It is 0.6 wider and
        // deeper than the block and so shows around it.
        meshChild(o, "Hatch", engine::MeshShape::Box, {0.0f, -p.size.y / 2.0f + 0.02f, 0.0f},
                  {p.size.x + 0.6f, 0.03f, p.size.z + 0.6f}, kDark);
        auto& g = o.add<game::play::BallPathGenerator>();
        g.Obstacle = block;
        g.timer = p.every;
      },
      "PathSpawner", root.transform().position() + p.position + glm::vec3(0.0f, p.size.y / 2.0f, 0.0f),
      glm::quat(1, 0, 0, 0), &root);
}

void buildRandomSound(engine::World& world, Object& root, const game::RandomSound& s) {
  auto& clips = world.subsystem<engine::AudioSystem>().clips();
  world.instantiate(
      [&](Object& o) {
        // Every clip gets a child with a source of its own, and the handles are collected in clip
        // order. The player is added after the loop, when its list is complete; a map entry
        // without clips gives it an empty list.
        std::vector<engine::Handle<Object>> sounds;
        for (const std::string& name : s.clips) {
          Object& child = o.addChild(name);
          child.add<engine::SoundSource>(clips.get(name),
                                         engine::SoundSettings{s.volume, true, false, true, false});
          sounds.emplace_back(&child);
        }
        o.add<game::play::RandomSoundPlay>().Sounds = std::move(sounds);
      },
      "RandomSound", root.transform().position() + s.position, glm::quat(1, 0, 0, 0), &root);
}

}  // namespace

// Registers the templates that are the same for every map. Hazards hold them by name, so they must
// be registered before a hazard first spawns a rock or plays one of these sounds.
void registerHazardTemplates(engine::World& world) {
  engine::registerSoundTemplate(world, kRockHitSound, clip("crash", 0.8f));
  engine::registerSoundTemplate(world, kRockRoarSound, clip("crowd", 0.5f));
  engine::registerSoundTemplate(world, kGateSound, clip("coin", 0.7f));
  engine::registerSoundTemplate(world, kShotSound, clip("tap", 0.8f));
  // A wide, slow burst of 60 degrees at speed 4, where a geyser uses 12 degrees and the speed from
  // its level entry.
  world.registerTemplate(kRockDebrisTemplate, debris(20, 4.0f, 60.0f, {0.55f, 0.45f, 0.35f, 1.0f}));
  world.registerTemplate(kRockTemplate, [](Object& r) {
    r.setTag("Defence");
    r.add<engine::MeshRenderer>(engine::MeshSettings{
        engine::MeshShape::Sphere, glm::vec3(2.0f * kRockRadius), {0.45f, 0.4f, 0.36f, 1.0f}});
    meshChild(r, "Lump", engine::MeshShape::Sphere, {0.3f, 0.2f, 0.1f}, glm::vec3(0.7f),
              {0.38f, 0.34f, 0.3f, 1});
    r.add<engine::RigidBody>(engine::RigidBodySettings{.mass = 5.0f});
    r.add<engine::Collider>(engine::Collider::sphere(kRockRadius));
    auto& m = r.add<game::play::FallingObstacleManager>();
    // The rock carries names as well, so its debris and hit sound are looked up in the registry
    // and not built along with it.
    m.objectParticles = kRockDebrisTemplate;
    m.hitSound = kRockHitSound;
  });
}

// Builds the hazards of one map beneath its root; a kind with an empty list adds nothing. The look
// supplies the season's colours to the pieces that follow them, and pro affects the rising blocks
// alone.
void buildHazards(engine::World& world, Object& root, const game::MapData& map, const SeasonLook& look,
                  bool pro) {
  for (const auto& s : map.shooters) buildShooter(world, root, s);
  for (const auto& r : map.rising) buildRising(world, root, r, look, pro);
  for (const auto& r : map.rocks) buildRocks(world, root, r);
  // The loops that count pass the index on for a template name; the other kinds either register no
  // template or name it by speed or direction.
  for (std::size_t i = 0; i < map.hazards.size(); ++i) buildHazard(world, root, i, map.hazards[i]);
  for (const auto& p : map.presses) buildPress(world, root, p);
  for (const auto& r : map.runners) buildRunner(world, root, r, look);
  for (std::size_t i = 0; i < map.bricks.size(); ++i) buildBricks(world, root, i, map.bricks[i]);
  for (const auto& g : map.gates) buildGate(world, root, g, look);
  for (const auto& f : map.forceFields) buildForceField(world, root, f);
  for (const auto& t : map.teleporters) buildTeleporter(world, root, t);
  for (const auto& t : map.tumbleweed) buildTumbleweed(world, root, t);
  for (std::size_t i = 0; i < map.pathSpawners.size(); ++i)
    buildPathSpawner(world, root, i, map.pathSpawners[i]);
  for (const auto& s : map.sounds) buildRandomSound(world, root, s);
  for (const auto& l : map.loops) buildLoop(world, root, l, look);
}

}  // namespace vandrel::scenes
