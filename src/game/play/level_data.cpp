#include "game/play/level_data.hpp"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vandrel::game {

namespace {

using nlohmann::json;

// Thrown inside the parser only; parseSeason turns it into the message it returns.
struct BadLevel {
  std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw BadLevel{where + ": " + what};
}

const json& member(const json& o, const char* name, const std::string& where) {
  if (!o.is_object() || !o.contains(name)) fail(where, std::string("missing \"") + name + "\"");
  return o.at(name);
}

float number(const json& v, const std::string& where) {
  if (!v.is_number()) fail(where, "not a number");
  return v.get<float>();
}

float numberOr(const json& o, const char* name, float fallback, const std::string& where) {
  return o.contains(name) ? number(o.at(name), where + "." + name) : fallback;
}

glm::vec3 vec3(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3) fail(where, "not a list of three numbers");
  return {number(v[0], where), number(v[1], where), number(v[2], where)};
}

Volume volume(const json& v, const std::string& where) {
  Volume out{vec3(member(v, "center", where), where + ".center"),
             vec3(member(v, "size", where), where + ".size")};
  if (out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0) fail(where + ".size", "sizes must be positive");
  return out;
}

std::vector<Volume> volumes(const json& map, const char* name, const std::string& where) {
  std::vector<Volume> out;
  if (!map.contains(name)) return out;
  const json& list = map.at(name);
  std::string at = where + "." + name;
  if (!list.is_array()) fail(at, "not a list");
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
  if (!v.is_string() || !oneOf(v.get<std::string>(), allowed)) fail(where + "." + name, "one of " + list);
  return v.get<std::string>();
}

Opponent opponent(const json& o, const std::string& at) {
  Opponent out;
  const json& kind = member(o, "kind", at);
  if (!kind.is_string() || !oneOf(kind.get<std::string>(), {"defender", "keeper", "chaser", "glass_box"}))
    fail(at + ".kind", "defender, keeper, chaser or glass_box");
  out.kind = kind.get<std::string>();
  out.position = vec3(member(o, "position", at), at + ".position");
  if (o.contains("zone")) out.zone = vec3(o.at("zone"), at + ".zone");
  if (out.zone.x <= 0 || out.zone.y <= 0 || out.zone.z <= 0) fail(at + ".zone", "sizes must be positive");
  out.speed = numberOr(o, "speed", out.speed, at);
  if (out.speed < 0) fail(at + ".speed", "must be 0 or more");
  out.breakChance = word(o, "break", {"zero", "low", "normal", "high"}, out.breakChance, at);
  return out;
}

Motion motion(const json& o, const std::string& at) {
  Motion out;
  if (!o.is_object()) fail(at, "not an object");
  out.type = word(o, "type", {"none", "slide", "spin", "blink"}, out.type, at);
  out.axis = word(o, "axis", {"x", "y", "z"}, "x", at)[0];
  out.speed = numberOr(o, "speed", out.speed, at);
  out.limit = numberOr(o, "limit", out.limit, at);
  out.on = numberOr(o, "on", out.on, at);
  out.off = numberOr(o, "off", out.off, at);
  if (out.limit < 0 || out.on <= 0 || out.off <= 0) fail(at, "limit 0 or more, on and off positive");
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
                  number(member(frame, "width", fw), fw + ".width"),
                  number(member(frame, "height", fw), fw + ".height")};
  if (out.upRights.width <= 0 || out.upRights.height <= 0) fail(fw, "width and height must be positive");
  if (m.contains("opponents")) {
    const json& list = m.at("opponents");
    if (!list.is_array()) fail(where + ".opponents", "not a list");
    for (std::size_t i = 0; i < list.size(); ++i)
      out.opponents.push_back(opponent(list[i], where + ".opponents[" + std::to_string(i) + "]"));
  }
  if (m.contains("obstacles")) {
    const json& list = m.at("obstacles");
    if (!list.is_array()) fail(where + ".obstacles", "not a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string at = where + ".obstacles[" + std::to_string(i) + "]";
      const json& kind = member(list[i], "kind", at);
      if (!kind.is_string() || !oneOf(kind.get<std::string>(), {"wall", "brick", "block"}))
        fail(at + ".kind", "wall, brick or block");
      Obstacle o{kind.get<std::string>(), volume(list[i], at), {}};
      if (list[i].contains("motion")) o.motion = motion(list[i].at("motion"), at + ".motion");
      out.obstacles.push_back(std::move(o));
    }
  }
  return out;
}

}  // namespace

std::variant<SeasonData, std::string> parseSeason(std::string_view text, const std::string& origin) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return origin + ": not valid JSON";
  try {
    SeasonData out;
    const json& season = member(doc, "season", origin);
    if (!season.is_number_integer() || season.get<int>() < 1)
      fail(origin + ".season", "a season number from 1");
    out.season = season.get<int>();
    out.mapSpacing = number(member(doc, "map_spacing", origin), origin + ".map_spacing");
    if (out.mapSpacing <= 0) fail(origin + ".map_spacing", "must be positive");
    if (doc.contains("kick")) {
      const json& k = doc.at("kick");
      std::string at = origin + ".kick";
      out.kick = {numberOr(k, "shoot_force", out.kick.shootForce, at),
                  numberOr(k, "up_force", out.kick.upForce, at),
                  numberOr(k, "final_force", out.kick.finalForce, at),
                  numberOr(k, "final_up_force", out.kick.finalUpForce, at)};
    }
    if (doc.contains("ball")) {
      const json& b = doc.at("ball");
      std::string at = origin + ".ball";
      out.ball = {numberOr(b, "mass", out.ball.mass, at), numberOr(b, "drag", out.ball.drag, at),
                  numberOr(b, "radius", out.ball.radius, at),
                  numberOr(b, "bounciness", out.ball.bounciness, at)};
      if (out.ball.mass <= 0 || out.ball.radius <= 0 || out.ball.drag < 0)
        fail(at, "mass and radius positive, drag 0 or more");
    }
    const json& maps = member(doc, "maps", origin);
    if (!maps.is_array() || maps.size() != kMapsPerSeason)
      fail(origin + ".maps", "a list of exactly " + std::to_string(kMapsPerSeason) + " maps");
    for (std::size_t i = 0; i < maps.size(); ++i)
      out.maps.push_back(mapData(maps[i], origin + ".maps[" + std::to_string(i) + "]"));
    return out;
  } catch (const BadLevel& bad) {
    return bad.message;
  } catch (const json::exception& e) {
    return origin + ": " + e.what();
  }
}

std::variant<SeasonData, std::string> loadSeason(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return file.string() + ": cannot be read";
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
