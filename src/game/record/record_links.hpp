#pragma once
// How record mode reaches what other parts of the game provide, looked up at the moment of use:
// the server client's score submissions (on the first child of "gamemanager"). While nothing
// implements a link, the call has no effect.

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

// The score submission hook: hands the unrounded score to the server client when one is there.
void submitRecordScore(engine::World& world, bool cup, float score);

}  // namespace vandrel::game
