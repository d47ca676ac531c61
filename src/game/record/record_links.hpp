#pragma once
// How record mode reaches what other parts of the game provide, looked up at the moment of use:
// the server client's score submissions (on the first child of "gamemanager") and the record
// canvas's menu (on "UICanvas"). While nothing implements a link, the call has no effect.

namespace vandrel::engine {
class World;
}

namespace vandrel::game {

// The score submissions of the server client. The best score is always kept in the store; the
// client implements this to send it.
class RecordScoreLink {
 public:
  virtual ~RecordScoreLink() = default;
  virtual void SetTournomentScore(float score) = 0;
  virtual void SetCupScore(float score) = 0;
};

// What the record ball tells the menu of its canvas: the record scene's menu implements it, and
// record mode never includes a panel.
class RecordMenuLink {
 public:
  virtual ~RecordMenuLink() = default;
  virtual void BallsCounterSet() = 0;     // a spare ball went: show the counter again
  virtual void OpenZeroBallsPanel() = 0;  // the run is over: the result panel
};

// The score submission hook: hands the unrounded score to the server client when one is there.
void submitRecordScore(engine::World& world, bool cup, float score);

}  // namespace vandrel::game
