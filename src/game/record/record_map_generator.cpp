/*
 * Keeps a moving window of the endless course: three ground strips and two sections of obstacles,
 * the current and the next. A goal makes GoalMapHandler move the ball's start spot on and count
 * the section, and four seconds later MapGenerator drops what lies behind and builds one strip and
 * one section ahead. Section numbers keep growing, while moveCourseBackIfFar shifts the world back
 * toward the origin and records by how much, so at() can still turn a number into a place.
 */
#include "game/record/record_map_generator.hpp"

#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/record/rec_football_handler.hpp"

namespace vandrel::game {

namespace {
// Longer than the ball's set-back after a goal, 1.6 or 2.6 seconds with its default timers, so the
// old section is removed once the ball has left it.
constexpr double kNextSectionDelay = 4.0;
}  // namespace

float RecordMapGenerator::at(int section) const {
  // With 10 sections shifted, section 12 stands at twice Offset.
  return static_cast<float>(section - shiftedSections_) * Offset;
}

engine::Object* RecordMapGenerator::strip(int section) {
  return world().instantiate(StaticMapPart, {0.0f, 0.0f, at(section)});
}

// A random entry of list[from, to) placed at the section's place; removed from the list unless
// `keep`. Nothing is built when the list has no such entry: the course ends there.
engine::Object* RecordMapGenerator::section(std::vector<std::string>& list, int from, int to, bool keep,
                                            int sectionIndex) {
  if (to > static_cast<int>(list.size())) to = static_cast<int>(list.size());
  if (from >= to) return nullptr;
  int pick = world().random().range(from, to);
  std::string name = list[static_cast<std::size_t>(pick)];
  // Taking the entry out keeps it from being drawn twice.
  if (!keep) list.erase(list.begin() + pick);
  return world().instantiate(name, {0.0f, 0.0f, at(sectionIndex)});
}

glm::vec3 RecordMapGenerator::startOf(const ObjectRef& s) const {
  engine::Object* o = s.get();
  auto* h = o ? o->get<RecStaticHandler>() : nullptr;
  engine::Object* spot = h ? h->BallStartPos.get() : nullptr;
  // Without a start spot the strip's own position serves, and without a strip the origin.
  return spot ? spot->transform().position() : (o ? o->transform().position() : glm::vec3(0.0f));
}

static RecFootballHandler* ballOf(const engine::Handle<engine::Object>& ball) {
  engine::Object* o = ball.get();
  return o ? o->get<RecFootballHandler>() : nullptr;
}

void RecordMapGenerator::onStart() {
  if (SoccerBall.empty()) SoccerBall = world().find("Soccer Ball");
  MapNumber = 0;
  CurrentStaticMap = strip(0);
  SecondStaticMap = strip(1);
  ThirdStaticMap = strip(2);
  if (RecFootballHandler* ball = ballOf(SoccerBall)) ball->MapStartpos = startOf(CurrentStaticMap);
  // The entry is kept, because removing it would move the later ones down and the draw from index
  // 3 below would skip one.
  CurrentMap = section(LevelStarter, 0, 3, true, 0);
  NextMap = section(LevelStarter, 3, static_cast<int>(LevelStarter.size()), false, 1);
  // Starts the first attempt, which needs MapStartpos set above.
  if (RecFootballHandler* ball = ballOf(SoccerBall)) ball->RePosition();
  printDistance();
  // Copied before play takes anything out of these lists, so the final loop has their full
  // contents.
  for (auto* list : {&LevelMedium, &LevelHard, &LevelVeryHard})
    LevelFinalLoop.insert(LevelFinalLoop.end(), list->begin(), list->end());
}

void RecordMapGenerator::printDistance() {
  engine::Object* o = SecondStaticMap.get();
  auto* h = o ? o->get<RecStaticHandler>() : nullptr;
  // The sign stands on the strip ahead: after the first goal it reads 100. The widening comes
  // before the multiplication, so a large count does not overflow an int.
  if (engine::WorldText* text = h ? h->StartNumberText.get() : nullptr)
    text->setText(base::persianDigits(std::to_string(static_cast<long long>(MapNumber) * 100)));
}

void RecordMapGenerator::GoalMapHandler() {
  // Read now, while the next strip is still the second one; MapGenerator later makes it the
  // current one.
  if (RecFootballHandler* ball = ballOf(SoccerBall)) ball->MapStartpos = startOf(SecondStaticMap);
  ++MapNumber;
  printDistance();
  invoke(kNextSectionDelay, [this] { MapGenerator(); });
}

const char* RecordMapGenerator::listName(int goals) {
  // These limits are the same as in listFor and have to change together with them: 6 goals is
  // still easy, 7 is medium.
  if (goals <= 6) return "easy";
  if (goals <= 16) return "medium";
  if (goals <= 26) return "hard";
  if (goals <= 31) return "very_hard";
  return "final_loop";
}

std::vector<std::string>* RecordMapGenerator::listFor(int goals) {
  if (goals <= 6) return &LevelEasy;
  if (goals <= 16) return &LevelMedium;
  if (goals <= 26) return &LevelHard;
  if (goals <= 31) return &LevelVeryHard;
  return &LevelFinalLoop;
}

void RecordMapGenerator::MapGenerator() {
  // The handles move down one place after the oldest strip is destroyed. At MapNumber 1, strip 0
  // goes, 1 and 2 stay and 3 is built, while the new obstacle section is number 2.
  CurrentStaticMap.with([this](engine::Object& o) { world().destroy(o); });
  CurrentStaticMap = SecondStaticMap;
  SecondStaticMap = ThirdStaticMap;
  ThirdStaticMap = strip(MapNumber + 2);
  CurrentMap.with([this](engine::Object& o) { world().destroy(o); });
  CurrentMap = NextMap;
  std::vector<std::string>& list = *listFor(MapNumber);
  // Entries are used up in the other lists but kept in the final loop, which can therefore repeat
  // without end.
  NextMap = section(list, 0, static_cast<int>(list.size()), &list == &LevelFinalLoop, MapNumber + 1);
}

void RecordMapGenerator::moveCourseBackIfFar() {
  if (MapNumber - shiftedSections_ < kRebaseSections) return;
  const int sections = MapNumber - shiftedSections_;
  // Brings section MapNumber to z 0: at MapNumber 10 with nothing shifted yet, the move is ten
  // times Offset.
  const glm::vec3 back(0.0f, 0.0f, -static_cast<float>(sections) * Offset);
  for (ObjectRef* part : {&CurrentStaticMap, &SecondStaticMap, &ThirdStaticMap})
    part->with([&](engine::Object& o) { o.transform().setPosition(o.transform().position() + back); });
  // The sections' pieces keep world positions of their own (seats, paths, limits), so the two
  // sections are made afresh at their new place; each attempt starts them over anyway.
  for (ObjectRef* part : {&CurrentMap, &NextMap}) {
    engine::Object* old = part->get();
    if (!old) continue;
    const std::string name = old->name();  // a section is named after its template
    const glm::vec3 at = old->transform().position() + back;
    world().destroy(*old);
    *part = world().instantiate(name, at);
  }
  if (RecFootballHandler* ball = ballOf(SoccerBall)) {
    // The start spot, the ball and the camera move by the same vector as the course, so their
    // distances to it stay as they were.
    ball->MapStartpos += back;
    engine::Object& o = ball->object();
    if (auto* b = o.get<engine::RigidBody>())
      b->setPosition(o.transform().position() + back);
    else
      o.transform().setPosition(o.transform().position() + back);
    ball->camera.with(
        [&](engine::Object& cam) { cam.transform().setPosition(cam.transform().position() + back); });
  }
  // Updated last, as the move above is based on the old value. The next strips and sections are
  // placed by the new one.
  shiftedSections_ += sections;
  // Grows by as much as the camera's z has just dropped, which keeps the score's distance
  // unbroken.
  shifted_ += static_cast<double>(sections) * static_cast<double>(Offset);
}

}  // namespace vandrel::game
