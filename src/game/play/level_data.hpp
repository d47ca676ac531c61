#pragma once
// The data of one season: its ten maps (start position, trigger volumes, goal frame, opponents
// and obstacles) and the kick values of its scene, read from assets/levels/seasonN.json. The
// format is described in docs/levels-format.md.

#include <filesystem>
#include <string>
#include <string_view>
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
};

// How an obstacle moves (ObstacleManager). Types: "none", "slide" (back and forth along axis
// within +-limit metres at speed m/s), "spin" (about axis at speed degrees/s), "blink" (shown for
// on seconds, gone for off seconds).
struct Motion {
  std::string type = "none";
  char axis = 'x';
  float speed = 1.0f;
  float limit = 2.0f;
  float on = 1.0f;
  float off = 1.0f;
};

// A piece of the map. Kinds: "wall" (the ball bounces off), "brick" (a brick wall), "block" (a
// block in season colours; touching it ends the attempt).
struct Obstacle {
  std::string kind;
  Volume box;
  Motion motion;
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
  float mapSpacing = 60.0f;  // map i lies at z = i x mapSpacing
  KickValues kick;
  BallValues ball;
  std::vector<MapData> maps;  // exactly kMapsPerSeason
};

// The season, or a message naming the file and what is wrong in it.
Result<SeasonData> parseSeason(std::string_view json, const std::string& origin);
Result<SeasonData> loadSeason(const std::filesystem::path& file);

// assets/levels/ beside the binary (an installed game), else in the source tree.
std::filesystem::path levelsDir();
std::filesystem::path seasonFile(int season);

}  // namespace vandrel::game
