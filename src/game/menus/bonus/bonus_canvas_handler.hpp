#pragma once
// The bonus level's two retry offers on its canvas: after the first attempt a video gives a
// second try ("firstTry"), and a second video another ("Bonus"). Completions reach the live
// instance through `instance` (the router's, ads/ad_links.hpp).

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "game/ads/ad_links.hpp"
#include "game/play/play_links.hpp"

namespace vandrel::game {

class BonusCanvasHandler : public engine::Component, public BonusTryLink, public BonusVideoRewards {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  ObjectRef menu, firstTryPanel, secondTryPanel;

  void onStart() override;
  void AfterFirstTry() override;
  void FirstVideoReq();
  void FirstReward() override;
  void SecendVideoReq();
  void SecendReward() override;
  // Without a video: the level ends as it would after its tries.
  void NoMoreTries();

 private:
  void kickAgain();
  void request(const char* kind);
};

}  // namespace vandrel::game
