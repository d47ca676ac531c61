// The bonus level's end and the rating prompt that may follow it.

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/play/foot_ball_handler.hpp"
#include "game/play/play_links.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
constexpr double kCommentDoneDelay = 0.3;
}

// Ready calls this when the second or a later attempt of the bonus level is due.
void FootBallHandler::FinishBonusLevel() {
  world().services().analytics->designEvent("Bonus-02:No_Video");
  hideUi(ContinueBonusPanel);
  // BonusDaily is the copy onStart took, since Ready has cleared the stored key by now. Such a
  // run, or a prompt already answered, skips the rating panel.
  if (prefs().get(keys::RatePanel) != 0 || BonusDaily)
    FinishBonusAndContinue();
  else
    showUi(RatePanel);
}

void FootBallHandler::FinishBonusAndContinue() {
  hideUi(RatePanel);
  // NextSeason stored the new season before it loaded the bonus scene, so this opens the season
  // that follows, not the one just finished.
  world().loadScene(prefs().get(keys::Season));
}

void FootBallHandler::BonusSetBalls() {
  signals.ballsChanged();
}

void FootBallHandler::ContinueBonusVideo() {
  engine::Object* router = world().findWithTag("Ad");
  if (!router) return;
  for (auto& c : router->components())
    if (auto* link = dynamic_cast<RewardedVideoLink*>(c.get())) return link->showVideo("Bonus");
}

void FootBallHandler::ContinueBonusVideoResult() {
  world().services().analytics->designEvent("Bonus-02:By_Video");
  signals.kickAreaShown(true);
  hideUi(ContinueBonusPanel);
}

void FootBallHandler::CommentBtn() {
  if (prefs().get(keys::RatePanel) == 1) return;
  auto& settings = *world().services().settings;
  auto& device = *world().services().device;
  // The web page is tried only when the store link fails to open.
  if (!device.openUri(settings.text("store.rate_link"), settings.text("store.package")) &&
      !device.openUri(settings.text("store.web_page"))) {
    base::logWarning("bonus", "neither the store nor its web page could be opened");
  }
  // Runs even when nothing opened, so the player is not left on the panel.
  invoke(kCommentDoneDelay, [this] { CommentDone(); });
}

void FootBallHandler::CommentDone() {
  // Stored before the scene changes, so FinishBonusLevel does not ask again.
  prefs().set(keys::RatePanel, 1);
  FinishBonusAndContinue();
}

}  // namespace vandrel::game
