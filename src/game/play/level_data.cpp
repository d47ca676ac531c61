/*
 * Turns the JSON text of a season, a pro map or the record course into plain data structs, or into
 * one message that names the place of the first bad value. The load functions read a file and hand
 * its text to a parse function, which checks syntax and nesting depth and then walks the document
 * through small readers, from whole maps down to single numbers. Each reader takes a JSON value
 * and its path in the document, and throws BadLevel when the value breaks a rule. The parse
 * functions catch that and return it as a failed Result, so callers see no exception for a bad
 * level. Members left out keep the defaults of the structs unless a reader demands them, and
 * unknown members are ignored.
 */
#include "game/play/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/asset_folder.hpp"
#include "base/json_depth.hpp"
#include "base/utf8.hpp"
#include "game/sounds/game_clips.hpp"

namespace vandrel::game {

namespace {

using nlohmann::json;

// Upper bounds far past any playable map, low enough that the scene builders (stripes every 4 m,
// net cords every metre, seats every 2 m, float loops) stay small and keep advancing.
constexpr double kMaxCoordinate = 1000;  // m, any position or volume centre
// Also caps plain distances: press gaps, loop radii, slide limits, and the heights of rising
// blocks and rocks.
constexpr double kMaxSize = 200;         // m, any volume or zone side
constexpr double kMaxGoalWidth = 50;
constexpr double kMaxGoalHeight = 10;
// Bounds the record course's "offset" as well as a season's "map_spacing".
constexpr double kMaxMapSpacing = 1000;
// Applies to obstacle motion only, where the sign is allowed; the other speeds use kMaxRunnerSpeed
// and cannot be negative.
constexpr double kMaxSpeed = 1000;      // m/s or degrees/s, either sign
constexpr double kMaxRunnerSpeed = 50;  // a chaser, m/s
// Besides blink times this caps spawn periods, start delays and the life of spawned obstacles.
constexpr double kMaxSeconds = 600;     // blink times
constexpr double kMaxForce = 10000;     // N, either sign
constexpr double kMaxGrowth = 30;       // a growing block, times its size
constexpr int kMaxBricks = 16;          // columns or rows of a brick wall
// Entries in one list of a map or of its parts; a section list of the record course may hold four
// times as many, 256.
constexpr std::size_t kMaxListLength = 64;
constexpr int kMaxSeason = 100;
// Nesting levels a document may have, tested right after parsing and before the readers walk it.
constexpr int kMaxDepth = 64;

// Thrown inside the parser only; parseSeason turns it into the message it returns.
struct BadLevel {
  // The finished text, path included. The struct is not derived from std::exception, so it needs a
  // catch clause of its own.
  std::string message;
};

// Builds messages such as "season3.json.maps[0].goal.size: sizes must be positive". Being
// noreturn, it lets a reader go on after a failed check without an else branch.
[[noreturn]] void reject(const std::string& where, const std::string& what) {
  throw BadLevel{where + ": " + what};
}

// For members that must be there. An `o` that is not an object is reported as a missing member
// too, so callers need no type check first. The result refers into the document and is valid only
// as long as that lives.
const json& member(const json& o, const char* name, const std::string& where) {
  if (!o.is_object() || !o.contains(name)) reject(where, std::string("missing \"") + name + "\"");
  return o.at(name);
}

// Stream formatting keeps limits short in messages: 1000 prints as "1000", where std::to_string
// would give "1000.000000".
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
  // The range is tested on the double, before narrowing to float. The finite test is needed on its
  // own because a NaN compares false with both limits and would slip past them.
  if (!std::isfinite(d) || d < low || d > high)
    reject(where, "must be from " + numberText(low) + " to " + numberText(high));
  return static_cast<float>(d);
}

// A number above 0 and at most `high`.
float positive(const json& v, const std::string& where, double high) {
  // The lower limit 0 passes number(), so the next line shuts it out. Testing the float also
  // catches a tiny double such as 1e-60, which is above 0 but narrows to 0.
  float f = number(v, where, 0, high);
  if (f <= 0) reject(where, "must be positive");
  return f;
}

// An absent member gives `fallback` unchecked; a present one must be valid, so a wrong type or
// range is an error and never falls back. Callers mostly pass the struct's own default.
float numberOr(const json& o, const char* name, float fallback, const std::string& where, double low,
               double high) {
  return o.contains(name) ? number(o.at(name), where + "." + name, low, high) : fallback;
}

// Only JSON true and false count; 0, 1 or "true" in quotes are rejected.
bool flagOr(const json& o, const char* name, bool fallback, const std::string& where) {
  if (!o.contains(name)) return fallback;
  if (!o.at(name).is_boolean()) reject(where + "." + name, "true or false");
  return o.at(name).get<bool>();
}

// One range serves all three numbers, and a message about a bad one names the list, not the index.
glm::vec3 vec3(const json& v, const std::string& where, double low = -kMaxCoordinate,
               double high = kMaxCoordinate) {
  if (!v.is_array() || v.size() != 3) reject(where, "not a list of three numbers");
  return {number(v[0], where, low, high), number(v[1], where, low, high), number(v[2], where, low, high)};
}

// Three sides above 0 and at most kMaxSize.
glm::vec3 sizes(const json& v, const std::string& where) {
  // The range lets 0 through, hence the separate test that each side is above it.
  glm::vec3 out = vec3(v, where, 0, kMaxSize);
  if (out.x <= 0 || out.y <= 0 || out.z <= 0) reject(where, "sizes must be positive");
  return out;
}

// Expects "center" and "size" as members of `v` itself; obstacles and force fields rely on this by
// passing their whole entry.
Volume volume(const json& v, const std::string& where) {
  return {vec3(member(v, "center", where), where + ".center"),
          sizes(member(v, "size", where), where + ".size")};
}

// The caller must have checked that `name` exists, since at() throws a json exception otherwise.
// The length limit is enforced here, before any entry is read.
const json& listOf(const json& o, const char* name, const std::string& at) {
  const json& l = o.at(name);
  if (!l.is_array()) reject(at, "not a list");
  if (l.size() > kMaxListLength) reject(at, "at most " + std::to_string(kMaxListLength) + " entries");
  return l;
}

// An absent list and an empty one both give an empty vector; callers that need at least one volume
// test for that themselves.
std::vector<Volume> volumes(const json& map, const char* name, const std::string& where) {
  std::vector<Volume> out;
  if (!map.contains(name)) return out;
  std::string at = where + "." + name;
  const json& list = listOf(map, name, at);
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(volume(list[i], at + "[" + std::to_string(i) + "]"));
  return out;
}

// Exact and case-sensitive comparison.
bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (value == a) return true;
  return false;
}

// For optional words: absent gives `fallback`, anything not in `allowed` is rejected with the full
// choice, as in "one of x, y, z".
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
  // Checked by hand instead of through word(), because a kind is required and word() would quietly
  // fall back when it is absent.
  if (!kind.is_string() || !oneOf(kind.get<std::string>(), {"defender", "keeper", "chaser", "glass_box"}))
    reject(at + ".kind", "defender, keeper, chaser or glass_box");
  out.kind = kind.get<std::string>();
  out.position = vec3(member(o, "position", at), at + ".position");
  if (o.contains("zone")) out.zone = sizes(o.at("zone"), at + ".zone");
  out.speed = numberOr(o, "speed", out.speed, at, 0, kMaxRunnerSpeed);
  out.breakChance = word(o, "break", {"zero", "low", "normal", "high"}, out.breakChance, at);
  out.spider = flagOr(o, "spider", out.spider, at);
  // Depends on both the kind and the flag, so it has to come after both are read.
  if (out.spider && out.kind != "chaser") reject(at + ".spider", "only a chaser can be a spider");
  return out;
}

Motion motion(const json& o, const std::string& at) {
  Motion out;
  // Every member of a motion is optional, so without this test a string or a number here would
  // pass as a motion made of defaults.
  if (!o.is_object()) reject(at, "not an object");
  out.type = word(o, "type", {"none", "slide", "spin", "swing", "grow", "blink"}, out.type, at);
  // word() returns one of three one-letter strings, so the first character always exists and is
  // the axis.
  out.axis = word(o, "axis", {"x", "y", "z"}, "x", at)[0];
  out.speed = numberOr(o, "speed", out.speed, at, -kMaxSpeed, kMaxSpeed);
  // The meaning of the limit follows the type, so the type must be read first. A swing takes 0 to
  // 180 and defaults to 30; the other types take 0 to 200 and keep the struct's default.
  out.limit = numberOr(o, "limit", out.type == "swing" ? 30.0f : out.limit, at, 0,
                       out.type == "swing" ? 180.0 : kMaxSize);
  out.angle = numberOr(o, "angle", out.angle, at, -180, 180);
  out.max = numberOr(o, "max", out.max, at, 1, kMaxGrowth);
  out.reverse = flagOr(o, "reverse", out.reverse, at);
  out.on = numberOr(o, "on", out.on, at, 0, kMaxSeconds);
  out.off = numberOr(o, "off", out.off, at, 0, kMaxSeconds);
  out.delay = numberOr(o, "delay", out.delay, at, 0, kMaxSeconds);
  // The ranges above admit 0 for the two blink times; this shuts it out whatever the type of the
  // motion.
  if (out.on <= 0 || out.off <= 0) reject(at, "limit 0 or more, on and off positive");
  return out;
}

// A list member of a map, each entry read by `read` with its place for messages.
template <typename T, typename Read>
std::vector<T> entries(const json& map, const char* name, const std::string& where, Read read) {
  std::vector<T> out;
  if (!map.contains(name)) return out;
  std::string at = where + "." + name;
  const json& list = listOf(map, name, at);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string place = at + "[" + std::to_string(i) + "]";
    // Rejects a stray number or string with its place, such as ".rocks[2]", before `read` looks
    // for members in it.
    if (!list[i].is_object()) reject(place, "not an object");
    out.push_back(read(list[i], place));
  }
  return out;
}

// A required point; the member's name is added to the path for messages.
glm::vec3 position(const json& o, const char* name, const std::string& at) {
  return vec3(member(o, name, at), at + "." + name);
}

Volume volumeAt(const json& o, const char* name, const std::string& at) {
  return volume(member(o, name, at), at + "." + name);
}

// A time between events that repeat: above 0, so that nothing repeats every frame.
float period(const json& o, const char* name, float fallback, const std::string& at) {
  // The default passes through the same test as a value from the file.
  float f = numberOr(o, name, fallback, at, 0, kMaxSeconds);
  if (f <= 0) reject(at + "." + name, "must be positive");
  return f;
}

// For speeds whose direction is set elsewhere in the entry or by the component: 0 is allowed, a
// negative value is not.
float speedOr(const json& o, float fallback, const std::string& at) {
  return numberOr(o, "speed", fallback, at, 0, kMaxRunnerSpeed);
}

// Components run from 0 to 1 and alpha is always 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
std::vector<glm::vec4> colours(const json& o, const std::string& at) {
  std::vector<glm::vec4> out;
  if (!o.contains("colours")) return out;
  const json& list = listOf(o, "colours", at + ".colours");
  for (std::size_t i = 0; i < list.size(); ++i)
    out.emplace_back(vec3(list[i], at + ".colours[" + std::to_string(i) + "]", 0, 1), 1.0f);
  return out;
}

Shooter shooter(const json& o, const std::string& at) {
  Shooter s;
  s.position = position(o, "position", at);
  if (o.contains("zone")) s.zone = sizes(o.at("zone"), at + ".zone");
  s.every = period(o, "every", s.every, at);
  s.bulletSpeed = numberOr(o, "bullet_speed", s.bulletSpeed, at, 0, kMaxRunnerSpeed);
  return s;
}

Rising rising(const json& o, const std::string& at) {
  Rising r;
  r.block = volumeAt(o, "block", at);
  r.bridges = volumes(o, "bridges", at);
  // One test covers both a missing "bridges" member and an empty list.
  if (r.bridges.empty()) reject(at + ".bridges", "at least one trigger volume");
  r.height = numberOr(o, "height", r.height, at, 0, kMaxSize);
  r.speed = speedOr(o, r.speed, at);
  r.delay = numberOr(o, "delay", r.delay, at, 0, kMaxSeconds);
  return r;
}

Rocks rocks(const json& o, const std::string& at) {
  Rocks r;
  r.trigger = volumeAt(o, "trigger", at);
  r.ahead = numberOr(o, "ahead", r.ahead, at, -kMaxSize, kMaxSize);
  r.height = numberOr(o, "height", r.height, at, 0, kMaxSize);
  if (o.contains("spread")) {
    const json& v = o.at("spread");
    // Both ends come together or not at all; without "spread" the struct's two defaults stay.
    if (!v.is_array() || v.size() != 2) reject(at + ".spread", "not a list of two numbers");
    r.spreadLow = number(v[0], at + ".spread", -kMaxSize, kMaxSize);
    r.spreadHigh = number(v[1], at + ".spread", -kMaxSize, kMaxSize);
    // Equal ends are allowed and leave a spread of zero width.
    if (r.spreadLow > r.spreadHigh) reject(at + ".spread", "the first number must not be above the second");
  }
  r.twice = flagOr(o, "twice", r.twice, at);
  return r;
}

Hazard hazard(const json& o, const std::string& at) {
  Hazard h;
  h.position = position(o, "position", at);
  h.every = period(o, "every", h.every, at);
  h.speed = speedOr(o, h.speed, at);
  return h;
}

Press press(const json& o, const std::string& at) {
  Press p;
  p.center = position(o, "center", at);
  if (o.contains("wall")) p.wall = sizes(o.at("wall"), at + ".wall");
  // The gap has no default: a press without it is rejected.
  p.gap = positive(member(o, "gap", at), at + ".gap", kMaxSize);
  p.speed = speedOr(o, p.speed, at);
  p.delay = numberOr(o, "delay", p.delay, at, 0, kMaxSeconds);
  p.sound = flagOr(o, "sound", p.sound, at);
  return p;
}

Loop loop(const json& o, const std::string& at) {
  Loop l;
  l.block = volumeAt(o, "block", at);
  l.around = position(o, "around", at);
  l.speed = speedOr(o, l.speed, at);
  l.min = numberOr(o, "min", l.min, at, 0, kMaxSize);
  l.max = numberOr(o, "max", l.max, at, 0, kMaxSize);
  // Compares the final values, so a file that gives only "max" must still stay above the default
  // "min".
  if (l.min >= l.max) reject(at, "min must be below max");
  return l;
}

Runner runner(const json& o, const std::string& at) {
  // Braced initialisers are evaluated left to right, so the wall is checked first and the speed
  // last; the order must match the fields of Runner.
  return {volumeAt(o, "wall", at), volumeAt(o, "activator", at), volumeAt(o, "stop", at),
          speedOr(o, 2.0f, at)};
}

Bricks bricks(const json& o, const std::string& at) {
  Bricks b;
  b.center = position(o, "center", at);
  // A fraction is cut off, so 4.9 gives 4 columns. With a lower limit of 1 the cast cannot yield
  // 0.
  b.columns = int(numberOr(o, "columns", float(b.columns), at, 1, kMaxBricks));
  b.rows = int(numberOr(o, "rows", float(b.rows), at, 1, kMaxBricks));
  return b;
}

Gate gate(const json& o, const std::string& at) {
  return {volumeAt(o, "gate", at), volumeAt(o, "button", at)};
}

ForceField forceField(const json& o, const std::string& at) {
  // Centre and size sit directly in the entry, beside "force". A negative force is valid.
  return {volume(o, at), numberOr(o, "force", 10.0f, at, -kMaxForce, kMaxForce)};
}

Teleporter teleporter(const json& o, const std::string& at) {
  Teleporter t;
  t.entry = volumeAt(o, "entry", at);
  const json& exits = member(o, "exits", at);
  // listOf() is not used because an empty list must fail here too: a teleporter needs somewhere to
  // send the ball.
  if (!exits.is_array() || exits.empty() || exits.size() > kMaxListLength)
    reject(at + ".exits", "a list of 1 to " + std::to_string(kMaxListLength) + " positions");
  for (std::size_t i = 0; i < exits.size(); ++i)
    t.exits.push_back(vec3(exits[i], at + ".exits[" + std::to_string(i) + "]"));
  return t;
}

TumbleweedLane tumbleweed(const json& o, const std::string& at) {
  TumbleweedLane t;
  t.position = position(o, "position", at);
  t.to = number(member(o, "to", at), at + ".to");
  // The sign of `to` minus the start's x is what gives the lane a direction, so equal values leave
  // none.
  if (t.to == t.position.x) reject(at + ".to", "must differ from the start's x");
  t.every = period(o, "every", t.every, at);
  t.first = numberOr(o, "first", t.first, at, 0, kMaxSeconds);
  t.speed = speedOr(o, t.speed, at);
  return t;
}

PathSpawner pathSpawner(const json& o, const std::string& at) {
  PathSpawner p;
  p.position = position(o, "position", at);
  if (o.contains("size")) p.size = sizes(o.at("size"), at + ".size");
  p.every = period(o, "every", p.every, at);
  p.speed = speedOr(o, p.speed, at);
  p.life = period(o, "life", p.life, at);
  return p;
}

RandomSound randomSound(const json& o, const std::string& at) {
  RandomSound r;
  r.position = position(o, "position", at);
  const json& clips = member(o, "clips", at);
  if (!clips.is_array() || clips.empty() || clips.size() > kMaxListLength)
    reject(at + ".clips", "a list of 1 to " + std::to_string(kMaxListLength) + " clip names");
  const auto& known = gameClipNames();
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // The type test comes first and short-circuits, so get<std::string>() runs only on a string.
    bool ok = clips[i].is_string() &&
              std::find(known.begin(), known.end(), clips[i].get<std::string>()) != known.end();
    if (!ok) reject(at + ".clips[" + std::to_string(i) + "]", "not one of the game's clips");
    r.clips.push_back(clips[i].get<std::string>());
  }
  r.volume = numberOr(o, "volume", r.volume, at, 0, 1);
  return r;
}

// Used for season maps and for record course sections alike. Start, field, finish, goal and
// uprights are required; the lists may be left out. A new rule here therefore applies to both
// kinds of file.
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
      Obstacle o;
      o.kind = kind.get<std::string>();
      // The box is read from the obstacle entry itself, so "center" and "size" stand next to
      // "kind".
      o.box = volume(list[i], at);
      o.colours = colours(list[i], at);
      if (list[i].contains("motion")) o.motion = motion(list[i].at("motion"), at + ".motion");
      out.obstacles.push_back(std::move(o));
    }
  }
  // The template argument names the element type, which entries() cannot deduce from the reader
  // passed to it.
  out.shooters = entries<Shooter>(m, "shooters", where, shooter);
  out.rising = entries<Rising>(m, "rising", where, rising);
  out.rocks = entries<Rocks>(m, "rocks", where, rocks);
  out.hazards = entries<Hazard>(m, "hazards", where, hazard);
  out.presses = entries<Press>(m, "presses", where, press);
  out.runners = entries<Runner>(m, "runners", where, runner);
  out.bricks = entries<Bricks>(m, "bricks", where, bricks);
  out.gates = entries<Gate>(m, "gates", where, gate);
  out.forceFields = entries<ForceField>(m, "force_fields", where, forceField);
  out.teleporters = entries<Teleporter>(m, "teleporters", where, teleporter);
  out.tumbleweed = entries<TumbleweedLane>(m, "tumbleweed", where, tumbleweed);
  out.pathSpawners = entries<PathSpawner>(m, "path_spawners", where, pathSpawner);
  out.sounds = entries<RandomSound>(m, "sounds", where, randomSound);
  out.loops = entries<Loop>(m, "loops", where, loop);
  return out;
}

// `kick` and `ball` are read as defaults and then overwritten, so a file that sets only "mass"
// keeps the other ball values. Each struct is assigned whole, after all its members have been
// read.
void kickAndBall(const json& doc, const std::string& origin, KickValues& kick, BallValues& ball) {
  if (doc.contains("kick")) {
    const json& k = doc.at("kick");
    std::string at = origin + ".kick";
    kick = {numberOr(k, "shoot_force", kick.shootForce, at, -kMaxForce, kMaxForce),
            numberOr(k, "up_force", kick.upForce, at, -kMaxForce, kMaxForce),
            numberOr(k, "final_force", kick.finalForce, at, -kMaxForce, kMaxForce),
            numberOr(k, "final_up_force", kick.finalUpForce, at, -kMaxForce, kMaxForce)};
  }
  if (doc.contains("ball")) {
    const json& b = doc.at("ball");
    std::string at = origin + ".ball";
    ball = {numberOr(b, "mass", ball.mass, at, 0, 1000), numberOr(b, "drag", ball.drag, at, 0, 100),
            numberOr(b, "radius", ball.radius, at, 0, 10),
            numberOr(b, "bounciness", ball.bounciness, at, 0, 1)};
    // Mass and radius of 0 pass the ranges above and are refused here.
    if (ball.mass <= 0 || ball.radius <= 0 || ball.drag < 0)
      reject(at, "mass and radius positive, drag 0 or more");
  }
}

}  // namespace

Result<SeasonData> parseSeason(std::string_view text, const std::string& file) {
  const std::string origin = base::validUtf8(file);
  // With exceptions switched off, bad syntax yields a discarded value instead of a throw, so this
  // call can stay outside the try block.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail(origin + ": not valid JSON");
  if (nestedDeeperThan(doc, kMaxDepth))
    return fail(origin + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    SeasonData out;
    const json& season = member(doc, "season", origin);
    // The range is tested as 64 bits before the cast to int, so a huge number cannot wrap into a
    // valid season. A value such as 3.0 is not an integer to the parser and is rejected.
    if (!season.is_number_integer() || season.get<std::int64_t>() < 1 ||
        season.get<std::int64_t>() > kMaxSeason)
      reject(origin + ".season", "a season number from 1 to " + std::to_string(kMaxSeason));
    out.season = season.get<int>();
    // Optional, and "season" is required even when it is present; without it `pro` keeps its
    // default.
    if (doc.contains("pro")) {
      const json& pro = doc.at("pro");
      if (!pro.is_number_integer() || pro.get<std::int64_t>() < 1 || pro.get<std::int64_t>() > kProMaps)
        reject(origin + ".pro", "a pro map number from 1 to " + std::to_string(kProMaps));
      out.pro = pro.get<int>();
    }
    out.mapSpacing = positive(member(doc, "map_spacing", origin), origin + ".map_spacing", kMaxMapSpacing);
    kickAndBall(doc, origin, out.kick, out.ball);
    const json& maps = member(doc, "maps", origin);
    if (!maps.is_array() || maps.size() != kMapsPerSeason)
      reject(origin + ".maps", "a list of exactly " + std::to_string(kMapsPerSeason) + " maps");
    for (std::size_t i = 0; i < maps.size(); ++i)
      out.maps.push_back(mapData(maps[i], origin + ".maps[" + std::to_string(i) + "]"));
    return out;
  } catch (const BadLevel& bad) {
    return fail(bad.message);
  } catch (const json::exception& e) {
    // Type errors thrown by the JSON library itself end up here; they carry the file name but no
    // path into the document.
    return fail(origin + ": " + e.what());
  }
}

namespace {
// A level file's whole text, or why it cannot be read.
Result<std::string> readLevelFile(const std::filesystem::path& file) {
  // An empty file counts as read and gives empty text, which the parser then refuses as not valid
  // JSON.
  std::ifstream in(file);
  if (!in) return fail(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

Result<SeasonData> loadSeason(const std::filesystem::path& file) {
  auto text = readLevelFile(file);
  if (!text.ok()) return fail(text.error());
  // Only the file name goes into parse messages, while a file that cannot be opened is reported
  // with its path as given.
  return parseSeason(text.value(), file.filename().string());
}

std::filesystem::path levelsDir() {
  return base::assetFolder() / "levels";
}

// Season 3 gives "season3.json" in the levels folder. The number is not checked and the file need
// not exist.
std::filesystem::path seasonFile(int season) {
  return levelsDir() / ("season" + std::to_string(season) + ".json");
}

std::filesystem::path proMapFile(int pro) {
  return levelsDir() / ("pro" + std::to_string(pro) + ".json");
}

}  // namespace vandrel::game

namespace vandrel::game {

Result<RecordCourseData> parseRecordCourse(std::string_view text, const std::string& file) {
  const std::string origin = base::validUtf8(file);
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail(origin + ": not valid JSON");
  if (nestedDeeperThan(doc, kMaxDepth))
    return fail(origin + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    RecordCourseData out;
    out.offset = positive(member(doc, "offset", origin), origin + ".offset", kMaxMapSpacing);
    kickAndBall(doc, origin, out.kick, out.ball);
    const json& lists = member(doc, "lists", origin);
    if (!lists.is_object()) reject(origin + ".lists", "an object of section lists");
    // Walks the known names, not the members of the file, so the output keeps the order of
    // kRecordLists. `l` also indexes kRecordListMinimum, so the two tables must stay in step.
    for (std::size_t l = 0; l < std::size(kRecordLists); ++l) {
      const std::string name = kRecordLists[l];
      const std::string at = origin + ".lists." + name;
      std::vector<MapData> sections;
      if (lists.contains(name)) {
        const json& list = lists.at(name);
        if (!list.is_array() || list.size() > 4 * kMaxListLength)
          reject(at, "a list of at most " + std::to_string(4 * kMaxListLength) + " sections");
        for (std::size_t i = 0; i < list.size(); ++i)
          sections.push_back(mapData(list[i], at + "[" + std::to_string(i) + "]"));
      }
      // Runs for an absent list too, which counts as 0 sections and passes only if its minimum is
      // 0.
      if (static_cast<int>(sections.size()) < kRecordListMinimum[l])
        reject(at, "needs at least " + std::to_string(kRecordListMinimum[l]) + " sections");
      // The list is moved in under its name, even when empty, so a successful result has one entry
      // per known name.
      out.lists.emplace_back(name, std::move(sections));
    }
    return out;
  } catch (const BadLevel& bad) {
    return fail(bad.message);
  } catch (const json::exception& e) {
    return fail(origin + ": " + e.what());
  }
}

Result<RecordCourseData> loadRecordCourse(const std::filesystem::path& file) {
  auto text = readLevelFile(file);
  if (!text.ok()) return fail(text.error());
  return parseRecordCourse(text.value(), file.filename().string());
}

std::filesystem::path recordCourseFile() {
  return levelsDir() / "record.json";
}

}  // namespace vandrel::game
