#pragma once
// The endless course of the record scenes. Section n lies at n x `Offset` along the field, a start
// strip and a section template together. Only three strips and two sections exist at a time: the
// one being played and the next are made ahead, the passed ones are removed behind, so a run
// costs the same at its ten-thousandth section as at its tenth. Which list a section is drawn
// from follows the goals scored (`MapNumber`): starter, easy, medium, hard, very hard, and from
// the 32nd goal on the final loop, which holds every medium, hard and very hard section.
//
// Far from the origin floats lose precision, so every kRebaseSections sections the whole course
// moves back by a whole number of sections between two attempts: the strips, the ball and the
// camera move, the two sections are made again at their new place (their pieces keep world
// positions); `shiftedDistance()` keeps what was taken off, and the score adds it back.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/scene3d/world_text.hpp"

namespace vandrel::game {

// On each start strip: where the ball starts in its section and the distance printed on it.
class RecStaticHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> BallStartPos;
  engine::Handle<engine::WorldText> StartNumberText;
};

class RecordMapGenerator : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  // Sections between two moves of the course back toward the origin.
  static constexpr int kRebaseSections = 10;

  // ---- fields, in declaration order
  ObjectRef SoccerBall;
  float Offset = 60.0f;
  std::string StaticMapPart;  // template of a start strip
  // Section templates by name; drawn without replacement except from the final loop.
  std::vector<std::string> LevelStarter, LevelEasy, LevelMedium, LevelHard, LevelVeryHard, LevelFinalLoop;
  ObjectRef CurrentMap, NextMap;
  ObjectRef CurrentStaticMap, SecondStaticMap, ThirdStaticMap;
  int MapNumber = 0;

  // ---- operations
  // A goal: the next attempt starts at the next strip, which now shows the distance; the course
  // moves on 4 s later.
  void GoalMapHandler();
  // Moves the course on by one section: the passed strip and section go, a new strip and the
  // next section come.
  void MapGenerator();
  // Called by the ball before it is set back: moves the course back when it has gone far.
  void moveCourseBackIfFar();
  double shiftedDistance() const { return shifted_; }
  // The list the section after `goals` goals is drawn from (by the table above), for tools.
  static const char* listName(int goals);

  void onStart() override;

 private:
  engine::Object* strip(int section);
  engine::Object* section(std::vector<std::string>& list, int from, int to, bool keep, int sectionIndex);
  std::vector<std::string>* listFor(int goals);
  void printDistance();
  glm::vec3 startOf(const ObjectRef& strip) const;
  float at(int section) const;

  double shifted_ = 0.0;  // metres the course has been moved back in all
  int shiftedSections_ = 0;
};

}  // namespace vandrel::game
