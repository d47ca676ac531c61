// What each reward kind's completed video calls, looked up in the scene at the moment of
// completion. Kinds whose owners are not built yet, or are not in this scene, grant nothing.

#include "engine/core/world.hpp"
#include "game/ads/ad_admin.hpp"
#include "game/ads/ad_links.hpp"

namespace vandrel::game {

engine::Handle<engine::Component> BonusVideoRewards::instance;
engine::Handle<engine::Component> VoiceVideoRewards::instance;

namespace {
template <typename Taker>
Taker* onCanvas(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<Taker>() : nullptr;
}
}  // namespace

bool grantVideoReward(engine::World& world, const std::string& kind) {
  if (kind == "StartBall" || kind == "BallNew" || kind == "TourReward") {
    auto* menu = onCanvas<MainCanvasVideoRewards>(world);
    if (!menu) return false;
    if (kind == "StartBall") menu->VideoReward();
    if (kind == "BallNew") menu->VideoRewardNew();
    if (kind == "TourReward") menu->TournamentVideoDoubleReward();
    return true;
  }
  if (kind == "Bonus" || kind == "firstTry") {
    engine::Component* holder = BonusVideoRewards::instance.get();
    auto* bonus = dynamic_cast<BonusVideoRewards*>(holder);
    if (!bonus) return false;
    if (kind == "Bonus")
      bonus->SecendReward();
    else
      bonus->FirstReward();
    return true;
  }
  if (kind == "MrShout") {
    auto* voice = dynamic_cast<VoiceVideoRewards*>(VoiceVideoRewards::instance.get());
    if (!voice) return false;
    voice->ResultVolumeSceneVideo();
    return true;
  }
  if (kind == "TourStart") {
    auto* menu = onCanvas<RecordVideoRewards>(world);
    if (!menu) return false;
    menu->TournamentVideoResult();
    return true;
  }
  return false;
}

}  // namespace vandrel::game
