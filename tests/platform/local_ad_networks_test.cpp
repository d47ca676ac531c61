// The desktop's ad networks as the router meets them: the fill delay and no-fill, and how a shown
// video ends (completed, skipped, closed by the player, failed, never answered), with the
// callbacks in the networks' order and only from `advance`.

#include <gtest/gtest.h>

#include "platform/ads/local_ad_networks.hpp"

using namespace vandrel::platform;

namespace {

// Collects the callbacks as words in the order they came, and keeps the ad's id so that a test can
// try to show it again.
struct Seen {
  std::vector<std::string> calls;
  std::string adId;
};

// Requests on the first network, shows what it answers and plays `seconds` in frames of 1/60 s.
// `seen` outlives the network's callbacks.
void requestAndShow(LocalAdNetworks& ads, Seen& seen, double seconds, bool closeWhenClosable = false) {
  // Everything after the request happens in this callback, which runs from advance(): a filled ad
  // is shown at once, and a failed request ends here with one entry.
  ads.first().requestRewarded("zone", [&](vandrel::Result<std::string> r) {
    if (!r.ok()) return seen.calls.push_back("request failed");
    seen.calls.push_back("filled");
    seen.adId = r.value();
    RewardedShowCallbacks c;
    c.impression = [&] { seen.calls.push_back("impression"); };
    c.rewarded = [&] { seen.calls.push_back("rewarded"); };
    c.closed = [&](ViewCompletion how) {
      seen.calls.push_back(how == ViewCompletion::Completed ? "closed completed" : "closed skipped");
    };
    c.failed = [&](const std::string&) { seen.calls.push_back("failed"); };
    // The show callbacks are moved in, so the network holds them until the video ends.
    ads.first().showRewarded(seen.adId, std::move(c));
  });
  for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
    ads.advance(1.0 / 60.0);
    // onScreen() is null before the fill and after the end, so it is tested before closable(). The
    // close is asked for in the first frame that allows it.
    if (closeWhenClosable && ads.onScreen() && ads.onScreen()->closable()) ads.closeVideo();
  }
}

// Gives all tests the same timing: the answer comes after 1 second and the clip lasts 6.
LocalAdBehaviour behaviour(LocalAdBehaviour::Outcome outcome, bool fill = true) {
  LocalAdBehaviour b;
  b.fill = fill;
  b.outcome = outcome;
  b.fillSeconds = 1.0;
  b.playSeconds = 6.0;
  return b;
}

}  // namespace

TEST(LocalAdNetworks, EachOutcomeCallsBackInTheNetworksOrder) {
  using O = LocalAdBehaviour::Outcome;
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    LocalAdBehaviour b;
    bool playerCloses;
    Calls calls;
  };
  // A video closed by the player ends like a skipped one, without "rewarded", even though its
  // outcome is Complete. A failed video gives no impression, and a silent network calls nothing at
  // all.
  const std::vector<Case> cases = {
      {"completed", behaviour(O::Complete), false, {"filled", "impression", "rewarded", "closed completed"}},
      {"skipped by the viewer", behaviour(O::Skip), false, {"filled", "impression", "closed skipped"}},
      {"closed by the player", behaviour(O::Complete), true, {"filled", "impression", "closed skipped"}},
      {"failed to play", behaviour(O::Fail), false, {"filled", "failed"}},
      {"no fill", behaviour(O::Complete, false), false, {"request failed"}},
      {"silent", behaviour(O::Silent), false, {}},
  };
  for (const Case& c : cases) {
    Seen seen;
    LocalAdNetworks ads(c.b);
    // Twelve seconds leave room for the fill delay, the intro and the clip, so a video that is
    // going to end has ended.
    requestAndShow(ads, seen, 12.0, c.playerCloses);
    EXPECT_EQ(seen.calls, c.calls) << c.what;
    // No outcome may leave a video on the screen, the silent one included.
    EXPECT_EQ(ads.onScreen(), nullptr) << c.what;
  }
}

TEST(LocalAdNetworks, AnswersAfterTheFillDelayAndPlaysTheRewardCardThenTheClip) {
  Seen seen;
  LocalAdNetworks ads(behaviour(LocalAdBehaviour::Outcome::Complete));
  // 0.95 seconds is about 57 frames, just short of the 1 second delay. The six frames below bring
  // it to about 1.05, enough for the fill and the start of the video.
  requestAndShow(ads, seen, 0.95);
  EXPECT_TRUE(seen.calls.empty()) << "nothing before the fill delay";
  for (int i = 0; i < 6; ++i) ads.advance(1.0 / 60.0);
  ASSERT_NE(ads.onScreen(), nullptr);
  const VideoOnScreen& v = *ads.onScreen();
  // The length counts the reward card as well as the 6 second clip.
  EXPECT_EQ(v.length, LocalAdNetworks::kIntroSeconds + 6.0);
  EXPECT_FALSE(v.closable());
  ads.closeVideo();
  EXPECT_NE(ads.onScreen(), nullptr) << "no close before the close control shows";
  // The same ad id cannot be shown twice.
  bool failed = false;
  RewardedShowCallbacks again;
  again.failed = [&](const std::string&) { failed = true; };
  // The id was used up by the first show, so this one must end in failed. The answer is waited for
  // over a second of frames because it comes from advance().
  ads.first().showRewarded(seen.adId, std::move(again));
  for (int i = 0; i < 60; ++i) ads.advance(1.0 / 60.0);
  EXPECT_TRUE(failed);
}

TEST(LocalAdNetworks, TheSecondNetworkLoadsShowsOnceAndTellsItsOneListener) {
  // The second network reports to one listener for all placements, and its closed call carries the
  // reward as a flag where the first network has a callback of its own.
  struct Listener final : SecondAdListener {
    std::vector<std::string> calls;
    void onError(const std::string&) override { calls.push_back("error"); }
    void onRewardedLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
    void onRewardedClosed(const std::string& p, bool rewarded) override {
      calls.push_back("closed " + p + (rewarded ? " rewarded" : ""));
    }
  };
  LocalAdNetworks ads(behaviour(LocalAdBehaviour::Outcome::Complete));
  auto listener = std::make_shared<Listener>();
  ads.second().setListener(listener);
  ads.second().prepareRewarded("p1");
  // Sixty steps of 1/60 can add up to slightly less than 1 second in floating point, so one more
  // frame makes sure that the fill delay has passed.
  for (int i = 0; i < 61; ++i) ads.advance(1.0 / 60.0);
  ASSERT_TRUE(ads.second().isLoaded("p1"));
  ads.second().show("p1");
  // Showing uses up the loaded ad at once, not when the video ends.
  EXPECT_FALSE(ads.second().isLoaded("p1"));
  // Eight seconds cover the intro and the 6 second clip.
  for (int i = 0; i < 8 * 60; ++i) ads.advance(1.0 / 60.0);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"loaded p1", "closed p1 rewarded"}));
  ads.second().show("p1");  // spent
  // This gives up the test's own reference. No check follows, as the frames only have to run
  // through.
  listener.reset();         // and a listener that is gone is never called
  for (int i = 0; i < 60; ++i) ads.advance(1.0 / 60.0);
}
