/*
 * Passes a run's score to the first RecordScoreLink on the first child of "gamemanager", as a cup
 * or a tournament score, and returns silently when the object, child or link is absent.
 */
#include "game/record/record_links.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game {

void submitRecordScore(engine::World& world, bool cup, float score) {
  engine::Object* manager = world.find("gamemanager");
  engine::Object* client = manager && manager->childCount() ? manager->child(0) : nullptr;
  if (!client) return;
  for (auto& c : client->components())
    if (auto* link = dynamic_cast<RecordScoreLink*>(c.get())) {
      if (cup)
        link->SetCupScore(score);
      else
        link->SetTournomentScore(score);
      return;
    }
}

}  // namespace vandrel::game
