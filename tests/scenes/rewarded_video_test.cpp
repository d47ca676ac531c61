// The rewarded-video router on the real season scenes with fake ad networks: what a completed
// view pays and how often, that every failure hides the loading panel, and the second network's
// one listener.

#include <gtest/gtest.h>

#include "game/ads/ad_admin.hpp"
#include "game/ads/video_ad_handlers.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/state/integrity.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

class RewardedVideo : public ::testing::Test {
 public:
  void SetUp() override {
    w.setBalls(0);
    w.setBestLevel(3);
    w.loadSeason(1, 3);  // mid-season without balls: the out-of-balls panel is up
  }
  platform::FakeAdNetworks& ads() { return static_cast<platform::FakeAdNetworks&>(*w.services().ads); }
  game::AdAdmin& router() { return *w.world().findWithTag("Ad")->get<game::AdAdmin>(); }
  game::MainMenuHandler& menu() { return *w.world().find("UICanvas")->get<game::MainMenuHandler>(); }
  bool loadingShown() {
    engine::Object* p = menu().panel<game::ConnectionPanel>()->VideoLoadingPanel.get();
    return p && p->activeInHierarchy();
  }
  int balls() { return w.prefs().getInt("Balls"); }
  int revenueEvents() {
    int n = 0;
    for (const auto& e : w.services().analyticsJournal->events()) n += e.kind == "revenue";
    return n;
  }
  // Answers the last request with an ad id; returns the show that follows.
  platform::FakeAdNetworks::Show& fill(const std::string& adId = "ad-1") {
    ads().requests.back().answer(adId);
    return ads().shows.back();
  }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(RewardedVideo, ACompletedBallVideoSetsTheCountToTenTaggedAndPaysOnceHoweverOftenItIsReported) {
  ASSERT_TRUE(menu().panel<game::PlayStops>()->zeroBallsShown());
  w.setBalls(3);
  menu().Videobtn();
  ASSERT_EQ(ads().requests.size(), 1u);
  EXPECT_EQ(ads().requests[0].zoneId, w.services().settings->text("ads.first.zone.ballnew"));
  EXPECT_TRUE(loadingShown());
  auto& show = fill();
  show.callbacks.impression();
  show.callbacks.rewarded();
  show.callbacks.rewarded();  // a network that reports twice
  show.callbacks.closed(platform::ViewCompletion::Completed);
  router().SetResult();  // and a house-ad close on top
  EXPECT_EQ(balls(), 10) << "set to ten, not added";
  EXPECT_TRUE(game::tagsMatch(w.prefs(), w.offset()));
  EXPECT_EQ(w.prefs().getInt("ShowAdsCount"), 1);
  EXPECT_EQ(revenueEvents(), 1);
  EXPECT_FALSE(loadingShown());
  EXPECT_FALSE(menu().panel<game::PlayStops>()->zeroBallsShown());
}

TEST_F(RewardedVideo, TheKindIsBoundToItsRequestSoALaterWriteOrAReplacedRequestPaysNothingElse) {
  menu().Videobtn();                     // "BallNew"
  router().PlacementName = "StartBall";  // written by someone else while the first one runs
  fill().callbacks.rewarded();
  EXPECT_EQ(balls(), 10) << "paid what was asked";

  // A second request replaces a first one that has not answered: the first one's answer is dropped.
  w.setBalls(0);
  router().showVideo("Chest");
  menu().Videobtn();
  ads().requests[1].answer(std::string("late"));
  EXPECT_EQ(ads().shows.size(), 1u) << "the replaced request shows nothing";
  fill("ad-3").callbacks.rewarded();
  EXPECT_EQ(balls(), 10);
  EXPECT_EQ(revenueEvents(), 2);
}

TEST_F(RewardedVideo, EveryFailureHidesTheLoadingPanelAndGrantsNothing) {
  struct Case {
    const char* what;
    std::function<void(RewardedVideo&)> fail;
  };
  const std::vector<Case> cases = {
      {"request failed", [](RewardedVideo& t) { t.ads().requests.back().answer(fail("no fill")); }},
      {"empty ad id", [](RewardedVideo& t) { t.ads().requests.back().answer(std::string()); }},
      {"show failed", [](RewardedVideo& t) { t.fill().callbacks.failed("broken"); }},
      {"closed early",
       [](RewardedVideo& t) {
         auto& s = t.fill();
         s.callbacks.impression();
         s.callbacks.closed(platform::ViewCompletion::Skipped);
       }},
      {"no answer in time", [](RewardedVideo& t) { t.w.run(t.router().RequestTimeout + 0.1); }},
      {"second network out of agencies",
       [](RewardedVideo& t) {
         t.router().nextAgency(t.router().request()->id);
         t.router().nextAgency(t.router().request()->id);
       }},
  };
  for (const Case& c : cases) {
    menu().Videobtn();
    ASSERT_TRUE(loadingShown()) << c.what;
    c.fail(*this);
    EXPECT_FALSE(loadingShown()) << c.what;
    EXPECT_FALSE(router().request().has_value()) << c.what;
    EXPECT_EQ(balls(), 0) << c.what;
    EXPECT_EQ(revenueEvents(), 0) << c.what;
    EXPECT_TRUE(menu().panel<game::PlayStops>()->zeroBallsShown()) << c.what << ": the offer stays";
  }
  // A late answer to a timed-out request shows nothing.
  menu().Videobtn();
  w.run(router().RequestTimeout + 0.1);
  std::size_t shows = ads().shows.size();
  ads().requests.back().answer(std::string("late"));
  EXPECT_EQ(ads().shows.size(), shows);
}

TEST_F(RewardedVideo, AKindWithoutItsOwnerInTheSceneGrantsNothingAndTheRouterGoesOn) {
  router().showVideo("Chest");
  fill().callbacks.rewarded();
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(revenueEvents(), 1);
  EXPECT_FALSE(loadingShown());
  menu().Videobtn();
  fill("ad-2").callbacks.rewarded();
  EXPECT_EQ(balls(), 10);
}

TEST_F(RewardedVideo, WithoutTheInternetOnlyTheNoInternetPanelShows) {
  w.services().reachability->force(false);
  menu().Videobtn();
  EXPECT_TRUE(ads().requests.empty());
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(menu().panel<game::ConnectionPanel>()->shown());
  for (const auto& e : w.services().analyticsJournal->events()) EXPECT_NE(e.kind, "ad") << e.id;
}

TEST_F(RewardedVideo, TheSecondNetworkKeepsOneListenerAndItsPlacementForProfess) {
  auto& second = *w.world().findWithTag("Ad")->get<game::SecondaryVideoAdHandler>();
  EXPECT_EQ(ads().listenersSet, 1);
  EXPECT_EQ(ads().appId, w.services().settings->text("ads.second.app_id"));
  router().showVideo("Medal");
  std::uint64_t id = router().request()->id;
  second.SetUnitCode(id, "Medal");
  second.SetUnitCode(id, "Profess");
  ASSERT_EQ(ads().prepared.size(), 2u);
  EXPECT_EQ(ads().prepared[1], w.services().settings->text("ads.second.placement.Medal"));
  EXPECT_EQ(ads().listenersSet, 1) << "one listener for every load";

  // Shown 2 real seconds after the load when loaded; a rewarded close completes that request.
  ads().loaded.insert(second.Unit_Code);
  w.run(2.1);
  EXPECT_EQ(ads().shownPlacements.size(), 1u);
  ads().listener.lock()->onRewardedClosed(second.Unit_Code, true);
  ads().listener.lock()->onRewardedClosed(second.Unit_Code, true);
  EXPECT_EQ(revenueEvents(), 1);

  // With one network named, an error ends the request at once, AgencyNum back at 0.
  router().Agency = {"first"};
  router().showVideo("Medal");
  second.SetUnitCode(router().request()->id, "Medal");
  ads().listener.lock()->onError("no fill");
  EXPECT_FALSE(router().request().has_value());
  EXPECT_EQ(router().AgencyNum, 0);
  EXPECT_FALSE(loadingShown());
}
