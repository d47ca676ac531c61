#pragma once
// The data of one season: its ten maps (start position, trigger volumes, goal frame, opponents
// and obstacles) and the kick values of its scene, read from assets/levels/seasonN.json. The
// format is described in docs/levels-format.md.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "base/result.hpp"

namespace vandrel::game {

inline constexpr int kMapsPerSeason = 10;

// An axis-aligned box in map coordinates (x across, y up, z toward the goal).
struct Volume {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

struct GoalFrame {
  glm::vec3 center{0.0f};  // middle of the goal line, on the ground
  float width = 12.0f;     // between the posts
  float height = 2.6f;     // to the crossbar
};

// An opponent on the map. Kinds: "defender" (a figure standing in the way), "keeper" (guards the
// goal, dives at the final kick), "chaser" (a defender that runs at the ball while the ball is in
// its zone), "glass_box" (a figure in a glass box that a draw shatters or turns solid).
struct Opponent {
  std::string kind;
  glm::vec3 position{0.0f};
  glm::vec3 zone{8.0f, 4.0f, 8.0f};    // chaser: its zone around position; keeper: its area
  float speed = 2.0f;                  // chaser: metres per second
  std::string breakChance = "normal";  // glass box: "zero", "low", "normal" or "high"
  bool spider = false;                 // chaser: a spider (AiHandler.spider) instead of a defender
};

// How an obstacle moves (ObstacleManager). Types: "none", "slide" (back and forth along axis
// within +-limit metres at speed m/s), "spin" (about axis at speed degrees/s), "swing" (turns at
// speed degrees/s between angle - limit and angle + limit degrees), "grow" (grows along axis at
// speed times its size a second up to max times its size, and shrinks back with reverse), "blink"
// (shown for on seconds, gone for off seconds). Every motion starts after a random delay of up to
// `delay` seconds.
struct Motion {
  std::string type = "none";
  char axis = 'x';
  float speed = 1.0f;
  float limit = 2.0f;
  float angle = 0.0f;
  float max = 2.0f;
  bool reverse = false;
  float on = 1.0f;
  float off = 1.0f;
  float delay = 0.0f;
};

// A piece of the map. Kinds: "wall" (the ball bounces off), "brick" (a brick wall), "block" (a
// block in season colours; touching it ends the attempt). With `colours`, one of them is drawn as
// its colour when the scene starts.
struct Obstacle {
  std::string kind;
  Volume box;
  Motion motion;
  std::vector<glm::vec4> colours;
};

// A shooter beside the field: while the ball is in its zone it fires a bullet at it every `every`
// seconds (PoliceShooting).
struct Shooter {
  glm::vec3 position{0.0f};
  glm::vec3 zone{10.0f, 4.0f, 10.0f};
  float every = 1.5f;
  float bulletSpeed = 8.0f;
};

// A block waiting in `block` (usually sunk in the ground) that rises `height` metres at `speed`
// when the ball enters one of the `bridges`, and sinks back `delay` seconds after the attempt ends
// (RisingObstaclesMain with its ColliderBridgeMain triggers).
struct Rising {
  Volume block;
  std::vector<Volume> bridges;
  float height = 2.0f;
  float speed = 4.0f;
  float delay = 0.5f;
};

// A drop zone: the ball entering `trigger` brings a rock down `ahead` metres further on, from
// `height` metres above the ball, `spread` metres to either side of it; `twice` drops two. Rocks
// shake the camera and leave debris that ends the attempt (FallingObjectTrigger).
struct Rocks {
  Volume trigger;
  float ahead = 8.0f;
  float height = 10.0f;
  float spreadLow = -1.5f;
  float spreadHigh = 1.5f;
  bool twice = false;
};

// A geyser that sprays debris up every `every` seconds; a particle that hits the ball ends the
// attempt (particleCollision, sent by a BallPathGenerator).
struct Hazard {
  glm::vec3 position{0.0f};
  float every = 3.0f;
  float speed = 6.0f;
};

// Two walls `gap` metres apart that close on the ball once it enters between them, at `speed`
// m/s each, and open again `delay` seconds after the attempt (PressTrigger).
struct Press {
  glm::vec3 center{0.0f};
  glm::vec3 wall{0.5f, 1.6f, 2.0f};
  float gap = 4.0f;
  float speed = 1.0f;
  float delay = 0.5f;
  bool sound = false;  // a thud where the walls meet (HitSoundManager)
};

// A block that goes straight out from `around` to `max` metres from it and back in to `min`,
// at `speed` m/s, over and over (LoopMovement); it ends the attempt.
struct Loop {
  Volume block;
  glm::vec3 around{0.0f};
  float speed = 1.0f;
  float min = 1.0f;
  float max = 4.0f;
};

// A wall that runs up the field at `speed` once the ball enters `activator`, until it reaches
// `stop` (MovingTrigger, MovingTriggerActivator, CloseGate); it returns at every attempt.
struct Runner {
  Volume wall;
  Volume activator;
  Volume stop;
  float speed = 2.0f;
};

// A brick wall built again, intact, at every attempt (BrickHandler).
struct Bricks {
  glm::vec3 center{0.0f};
  int columns = 4;
  int rows = 2;
};

// A gate that shuts the way until the ball touches its button; it is shut again at every
// attempt (GateButtonManager).
struct Gate {
  Volume gate;
  Volume button;
};

// A volume that pushes the ball away from its centre with `force` newtons, or pulls it with a
// negative force (GravitySystem).
struct ForceField {
  Volume box;
  float force = 10.0f;
};

// A teleporter: the ball entering `entry` lands on one of the `exits`, drawn at random
// (TransformManager).
struct Teleporter {
  Volume entry;
  std::vector<glm::vec3> exits;
};

// Tumbleweed rolling across the field from `position` toward x = `to`, one after `first`
// seconds and then every `every` seconds, at `speed` (Tumbleweed); the ball bounces off it.
struct TumbleweedLane {
  glm::vec3 position{0.0f};
  float to = 0.0f;
  float every = 4.0f;
  float first = 1.0f;
  float speed = 2.0f;
};

// A spawner that sends a block from `position` down the field toward the ball every `every`
// seconds at `speed`; a block is gone after `life` seconds (BallPathGenerator).
struct PathSpawner {
  glm::vec3 position{0.0f};
  glm::vec3 size{1.2f, 1.2f, 1.2f};
  float every = 3.0f;
  float speed = 2.0f;
  float life = 8.0f;
};

// One of `clips` (names of the game's clips), drawn when the scene starts, plays in a loop at
// `position` (RandomSoundPlay).
struct RandomSound {
  glm::vec3 position{0.0f};
  std::vector<std::string> clips;
  float volume = 0.5f;
};

struct MapData {
  glm::vec3 start{0.0f};
  Volume field;  // the ground the ball rolls on (its top face is the playing surface)
  Volume finish;
  Volume goal;
  std::vector<Volume> edges;
  std::vector<Volume> distanceMedals;
  std::vector<Volume> tutorials;
  GoalFrame upRights;
  std::vector<Volume> defence;  // static blocks that end an attempt
  std::vector<Opponent> opponents;
  std::vector<Obstacle> obstacles;
  std::vector<Shooter> shooters;
  std::vector<Rising> rising;
  std::vector<Rocks> rocks;
  std::vector<Hazard> hazards;
  std::vector<Press> presses;
  std::vector<Runner> runners;
  std::vector<Bricks> bricks;
  std::vector<Gate> gates;
  std::vector<ForceField> forceFields;
  std::vector<Teleporter> teleporters;
  std::vector<TumbleweedLane> tumbleweed;
  std::vector<PathSpawner> pathSpawners;
  std::vector<RandomSound> sounds;
  std::vector<Loop> loops;
};

// The defaults are the tuned values of the shipped seasons (docs/levels-format.md, "Tuning").
struct KickValues {
  float shootForce = 22.0f;
  float upForce = 90.0f;
  float finalForce = 40.0f;
  float finalUpForce = 250.0f;
};

struct BallValues {
  float mass = 1.0f;
  float drag = 0.5f;
  float radius = 0.3f;
  float bounciness = 0.3f;
};

struct SeasonData {
  int season = 1;
  int pro = 0;               // 1 to 4 in a pro map's file: its pieces read the pro ball (the pro twins)
  float mapSpacing = 60.0f;  // map i lies at z = i x mapSpacing
  KickValues kick;
  BallValues ball;
  std::vector<MapData> maps;  // exactly kMapsPerSeason
};

// The record course (assets/levels/record.json): the section templates of each list, every one a
// map of the season format, and the course's kick and ball values. Sections lie `offset` apart.
struct RecordCourseData {
  float offset = 60.0f;
  KickValues kick;
  BallValues ball;
  // In the order of a run: "starter", "easy", "medium", "hard", "very_hard", and "final_loop"
  // (sections only the final loop draws, beside every medium, hard and very hard one).
  std::vector<std::pair<std::string, std::vector<MapData>>> lists;
};
inline constexpr const char* kRecordLists[] = {"starter", "easy",      "medium",
                                               "hard",    "very_hard", "final_loop"};
// The fewest sections each list needs to be drawn from without running out (the final loop may be
// empty: the medium, hard and very hard lists fill it).
inline constexpr int kRecordListMinimum[] = {4, 6, 10, 10, 5, 0};

// The season, or a message naming the file and what is wrong in it.
Result<SeasonData> parseSeason(std::string_view json, const std::string& origin);
Result<SeasonData> loadSeason(const std::filesystem::path& file);

// assets/levels/ beside the binary (an installed game), else in the source tree.
std::filesystem::path levelsDir();
std::filesystem::path seasonFile(int season);
// The pro maps' files, assets/levels/pro1.json .. pro4.json (the season format with "pro": N).
inline constexpr int kProMaps = 4;
std::filesystem::path proMapFile(int pro);

Result<RecordCourseData> parseRecordCourse(std::string_view json, const std::string& origin);
Result<RecordCourseData> loadRecordCourse(const std::filesystem::path& file);
std::filesystem::path recordCourseFile();

}  // namespace vandrel::game
