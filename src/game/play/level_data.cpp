#include "game/play/level_data.hpp"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/utf8.hpp"

namespace vandrel::game {

namespace {

using nlohmann::json;

// Upper bounds far past any playable map, low enough that the scene builders (stripes every 4 m,
// net cords every metre, seats every 2 m, float loops) stay small and keep advancing.
constexpr double kMaxCoordinate = 1000;  // m, any position or volume centre
constexpr double kMaxSize = 200;         // m, any volume or zone side
constexpr double kMaxGoalWidth = 50;
constexpr double kMaxGoalHeight = 10;
constexpr double kMaxMapSpacing = 1000;
constexpr double kMaxSpeed = 1000;      // m/s or degrees/s, either sign
constexpr double kMaxRunnerSpeed = 50;  // a chaser, m/s
constexpr double kMaxSeconds = 600;     // blink times
constexpr double kMaxForce = 10000;     // N, either sign
constexpr std::size_t kMaxListLength = 64;
constexpr int kMaxSeason = 100;
constexpr int kMaxDepth = 64;

// Thrown inside the parser only; parseSeason turns it into the message it returns.
struct BadLevel {
  std::string message;
};

[[noreturn]] void reject(const std::string& where, const std::string& what) {
  throw BadLevel{where + ": " + what};
}

const json& member(const json& o, const char* name, const std::string& where) {
  if (!o.is_object() || !o.contains(name)) reject(where, std::string("missing \"") + name + "\"");
  return o.at(name);
}

std::string numberText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A number within [low, high], both ends allowed.
float number(const json& v, const std::string& where, double low = -kMaxCoordinate,
             double high = kMaxCoordinate) {
  if (!v.is_number()) reject(where, "not a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || d < low || d > high)
    reject(where, "must be from " + numberText(low) + " to " + numberText(high));
  return static_cast<float>(d);
}

// A number above 0 and at most `high`.
float positive(const json& v, const std::string& where, double high) {
  float f = number(v, where, 0, high);
  if (f <= 0) reject(where, "must be positive");
  return f;
}

float numberOr(const json& o, const char* name, float fallback, const std::string& where, double low,
               double high) {
  return o.contains(name) ? number(o.at(name), where + "." + name, low, high) : fallback;
}

glm::vec3 vec3(const json& v, const std::string& where, double low = -kMaxCoordinate,
               double high = kMaxCoordinate) {
  if (!v.is_array() || v.size() != 3) reject(where, "not a list of three numbers");
  return {number(v[0], where, low, high), number(v[1], where, low, high), number(v[2], where, low, high)};
}

// Three sides above 0 and at most kMaxSize.
glm::vec3 sizes(const json& v, const std::string& where) {
  glm::vec3 out = vec3(v, where, 0, kMaxSize);
  if (out.x <= 0 || out.y <= 0 || out.z <= 0) reject(where, "sizes must be positive");
  return out;
}

Volume volume(const json& v, const std::string& where) {
  return {vec3(member(v, "center", where), where + ".center"),
          sizes(member(v, "size", where), where + ".size")};
}

const json& listOf(const json& o, const char* name, const std::string& at) {
  const json& l = o.at(name);
  if (!l.is_array()) reject(at, "not a list");
  if (l.size() > kMaxListLength) reject(at, "at most " + std::to_string(kMaxListLength) + " entries");
  return l;
}

std::vector<Volume> volumes(const json& map, const char* name, const std::string& where) {
  std::vector<Volume> out;
  if (!map.contains(name)) return out;
  std::string at = where + "." + name;
  const json& list = listOf(map, name, at);
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(volume(list[i], at + "[" + std::to_string(i) + "]"));
  return out;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (value == a) return true;
  return false;
}

std::string word(const json& o, const char* name, std::initializer_list<const char*> allowed,
                 const std::string& fallback, const std::string& where) {
  if (!o.contains(name)) return fallback;
  const json& v = o.at(name);
  std::string list;
  for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  if (!v.is_string() || !oneOf(v.get<std::string>(), allowed)) reject(where + "." + name, "one of " + list);
  return v.get<std::string>();
}

Opponent opponent(const json& o, const std::string& at) {
  Opponent out;
  const json& kind = member(o, "kind", at);
  if (!kind.is_string() || !oneOf(kind.get<std::string>(), {"defender", "keeper", "chaser", "glass_box"}))
    reject(at + ".kind", "defender, keeper, chaser or glass_box");
  out.kind = kind.get<std::string>();
  out.position = vec3(member(o, "position", at), at + ".position");
  if (o.contains("zone")) out.zone = sizes(o.at("zone"), at + ".zone");
  out.speed = numberOr(o, "speed", out.speed, at, 0, kMaxRunnerSpeed);
  out.breakChance = word(o, "break", {"zero", "low", "normal", "high"}, out.breakChance, at);
  return out;
}

Motion motion(const json& o, const std::string& at) {
  Motion out;
  if (!o.is_object()) reject(at, "not an object");
  out.type = word(o, "type", {"none", "slide", "spin", "blink"}, out.type, at);
  out.axis = word(o, "axis", {"x", "y", "z"}, "x", at)[0];
  out.speed = numberOr(o, "speed", out.speed, at, -kMaxSpeed, kMaxSpeed);
  out.limit = numberOr(o, "limit", out.limit, at, 0, kMaxSize);
  out.on = numberOr(o, "on", out.on, at, 0, kMaxSeconds);
  out.off = numberOr(o, "off", out.off, at, 0, kMaxSeconds);
  if (out.on <= 0 || out.off <= 0) reject(at, "limit 0 or more, on and off positive");
  return out;
}

MapData mapData(const json& m, const std::string& where) {
  MapData out;
  out.start = vec3(member(m, "start", where), where + ".start");
  out.field = volume(member(m, "field", where), where + ".field");
  out.finish = volume(member(m, "finish", where), where + ".finish");
  out.goal = volume(member(m, "goal", where), where + ".goal");
  out.edges = volumes(m, "edges", where);
  out.distanceMedals = volumes(m, "distance_medals", where);
  out.tutorials = volumes(m, "tutorials", where);
  out.defence = volumes(m, "defence", where);
  const json& frame = member(m, "uprights", where);
  std::string fw = where + ".uprights";
  out.upRights = {vec3(member(frame, "center", fw), fw + ".center"),
                  positive(member(frame, "width", fw), fw + ".width", kMaxGoalWidth),
                  positive(member(frame, "height", fw), fw + ".height", kMaxGoalHeight)};
  if (m.contains("opponents")) {
    const json& list = listOf(m, "opponents", where + ".opponents");
    for (std::size_t i = 0; i < list.size(); ++i)
      out.opponents.push_back(opponent(list[i], where + ".opponents[" + std::to_string(i) + "]"));
  }
  if (m.contains("obstacles")) {
    const json& list = listOf(m, "obstacles", where + ".obstacles");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string at = where + ".obstacles[" + std::to_string(i) + "]";
      const json& kind = member(list[i], "kind", at);
      if (!kind.is_string() || !oneOf(kind.get<std::string>(), {"wall", "brick", "block"}))
        reject(at + ".kind", "wall, brick or block");
      Obstacle o{kind.get<std::string>(), volume(list[i], at), {}};
      if (list[i].contains("motion")) o.motion = motion(list[i].at("motion"), at + ".motion");
      out.obstacles.push_back(std::move(o));
    }
  }
  return out;
}

// Objects and arrays nested deeper than kMaxDepth, counted without recursion.
bool nestedTooDeep(const json& document) {
  std::vector<std::pair<const json*, int>> open{{&document, 1}};
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    if (depth > kMaxDepth) return true;
    for (const json& child : *node) open.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace

Result<SeasonData> parseSeason(std::string_view text, const std::string& file) {
  const std::string origin = engine::validUtf8(file);
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail(origin + ": not valid JSON");
  if (nestedTooDeep(doc))
    return fail(origin + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    SeasonData out;
    const json& season = member(doc, "season", origin);
    if (!season.is_number_integer() || season.get<std::int64_t>() < 1 ||
        season.get<std::int64_t>() > kMaxSeason)
      reject(origin + ".season", "a season number from 1 to " + std::to_string(kMaxSeason));
    out.season = season.get<int>();
    out.mapSpacing = positive(member(doc, "map_spacing", origin), origin + ".map_spacing", kMaxMapSpacing);
    if (doc.contains("kick")) {
      const json& k = doc.at("kick");
      std::string at = origin + ".kick";
      out.kick = {numberOr(k, "shoot_force", out.kick.shootForce, at, -kMaxForce, kMaxForce),
                  numberOr(k, "up_force", out.kick.upForce, at, -kMaxForce, kMaxForce),
                  numberOr(k, "final_force", out.kick.finalForce, at, -kMaxForce, kMaxForce),
                  numberOr(k, "final_up_force", out.kick.finalUpForce, at, -kMaxForce, kMaxForce)};
    }
    if (doc.contains("ball")) {
      const json& b = doc.at("ball");
      std::string at = origin + ".ball";
      out.ball = {numberOr(b, "mass", out.ball.mass, at, 0, 1000),
                  numberOr(b, "drag", out.ball.drag, at, 0, 100),
                  numberOr(b, "radius", out.ball.radius, at, 0, 10),
                  numberOr(b, "bounciness", out.ball.bounciness, at, 0, 1)};
      if (out.ball.mass <= 0 || out.ball.radius <= 0 || out.ball.drag < 0)
        reject(at, "mass and radius positive, drag 0 or more");
    }
    const json& maps = member(doc, "maps", origin);
    if (!maps.is_array() || maps.size() != kMapsPerSeason)
      reject(origin + ".maps", "a list of exactly " + std::to_string(kMapsPerSeason) + " maps");
    for (std::size_t i = 0; i < maps.size(); ++i)
      out.maps.push_back(mapData(maps[i], origin + ".maps[" + std::to_string(i) + "]"));
    return out;
  } catch (const BadLevel& bad) {
    return fail(bad.message);
  } catch (const json::exception& e) {
    return fail(origin + ": " + e.what());
  }
}

Result<SeasonData> loadSeason(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return fail(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return parseSeason(text.str(), file.filename().string());
}

std::filesystem::path levelsDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path beside = exe.parent_path() / "assets" / "levels";
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return std::filesystem::path(VANDREL_SOURCE_DIR) / "assets" / "levels";
}

std::filesystem::path seasonFile(int season) {
  return levelsDir() / ("season" + std::to_string(season) + ".json");
}

}  // namespace vandrel::game
