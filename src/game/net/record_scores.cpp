/*
 * Sends a finished record run's score to the tournament or the cup, chosen by the active scene's
 * name.
 */
#include "game/net/record_scores.hpp"

#include "engine/core/world.hpp"
#include "game/net/competition_keys.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game::net {

bool submitRecordRun(engine::World& world, float score) {
  engine::Object* o = world.find("gamemanager/NetHandler");
  NetHandler* n = o ? o->get<NetHandler>() : nullptr;
  if (!n || !n->online()) return false;
  Prefs prefs(world);
  const std::string scene = world.activeSceneName();
  // Strictly greater, so an equal score is not sent. True means the score was handed to the
  // client, not that the server accepted it.
  if (scene == "RecordMap01" && score > static_cast<float>(prefs.get(competition_keys::RecBestScore))) {
    n->SetTournomentScore(score);
    return true;
  }
  if (scene == "RecordCup" && score > static_cast<float>(prefs.get(competition_keys::CupBestScore))) {
    n->SetCupScore(score);
    return true;
  }
  return false;
}

}  // namespace vandrel::game::net
