// The desktop network's native ads as the banner slot meets them: the fill delay and no-fill, the
// made-up advert filling the view, the impression, clicked and failed callbacks only from
// `advance`, and an ad destroyed or a view gone before the show.

#include <gtest/gtest.h>

#include "platform/ads/local_ad_networks.hpp"

using namespace vandrel::platform;

namespace {

// Keeps the order of the setter calls in parts, with the text for title and button, and the
// pictures themselves so their sizes can be checked.
struct RecordingView final : NativeAdView {
  std::vector<std::string> parts;
  NativeAdPicture icon, banner;
  void setIcon(const NativeAdPicture& p) override {
    icon = p;
    parts.push_back("icon");
  }
  void setBanner(const NativeAdPicture& p) override {
    banner = p;
    parts.push_back("banner");
  }
  void setTitle(const std::string& t) override { parts.push_back("title " + t); }
  void setDescription(const std::string&) override { parts.push_back("description"); }
  void setButton(const std::string& label) override { parts.push_back("button " + label); }
};

// The callbacks capture this, so the slot must stay in place and outlive every advance that may
// run them.
struct Slot {
  std::vector<std::string> calls;
  std::string adId;
  NativeShowCallbacks callbacks() {
    return {[this] { calls.push_back("impression"); }, [this] { calls.push_back("clicked"); },
            [this](const std::string& m) { calls.push_back("failed: " + m); }};
  }
};

LocalAdBehaviour behaviour(bool nativeFill) {
  LocalAdBehaviour b;
  b.nativeFill = nativeFill;
  b.fillSeconds = 1.0;
  return b;
}

// Advances in steps of 0.1 s and rounds up to a whole step: 0.85 runs nine steps, which is 0.9 s.
void play(LocalAdNetworks& ads, double seconds) {
  for (double t = 0.0; t < seconds; t += 0.1) ads.advance(0.1);
}

}  // namespace

TEST(LocalNativeAds, ARequestAnswersAfterTheFillDelayWithAnIdOrNoFill) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "fill" : "no fill");
    LocalAdNetworks ads(behaviour(fill));
    // An empty optional means no answer yet, which keeps a late answer apart from a failed one.
    std::optional<vandrel::Result<std::string>> answer;
    ads.first().requestNative("zone-a", [&](vandrel::Result<std::string> r) { answer = std::move(r); });
    play(ads, 0.85);
    EXPECT_FALSE(answer) << "answered before the fill delay";
    // Three more steps bring the total from 0.9 to 1.2 s, past the 1.0 s fill delay.
    play(ads, 0.3);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ok(), fill);
    if (!fill) {
      EXPECT_EQ(answer->error(), "no native ad for zone zone-a");
    }
  }
}

TEST(LocalNativeAds, AShownAdFillsTheViewThenCountsAnImpressionAndTheTapIsAClick) {
  LocalAdNetworks ads(behaviour(true));
  Slot slot;
  ads.first().requestNative("zone", [&](vandrel::Result<std::string> r) { slot.adId = r.value(); });
  // The id arrives inside play, so the show has to wait for it.
  play(ads, 1.2);
  ASSERT_FALSE(slot.adId.empty());
  auto view = std::make_shared<RecordingView>();
  ads.first().showNative(slot.adId, view, slot.callbacks());
  EXPECT_TRUE(slot.calls.empty()) << "a callback from inside the call";
  // One short step is enough to draw the ad and report the impression, as a show has no fill delay
  // of its own.
  ads.advance(0.02);
  EXPECT_EQ(view->parts, (std::vector<std::string>{"icon", "banner", "title Local advert", "description",
                                                   "button Install"}));
  // Four bytes for each pixel: a 2 by 3 picture would need 24.
  EXPECT_EQ(view->icon.rgba.size(), static_cast<std::size_t>(view->icon.width * view->icon.height * 4));
  EXPECT_GT(view->banner.width, view->banner.height);
  EXPECT_EQ(slot.calls, std::vector<std::string>{"impression"});

  ads.pressNative(slot.adId);
  ads.pressNative("native-unknown");  // no ad: nothing
  ads.advance(0.02);
  EXPECT_EQ(slot.calls, (std::vector<std::string>{"impression", "clicked"}));

  ads.first().destroyNative(slot.adId);
  ads.pressNative(slot.adId);
  ads.advance(0.02);
  EXPECT_EQ(slot.calls.size(), 2u) << "a destroyed ad still clicks";
}

TEST(LocalNativeAds, ShowsThatCannotHappenFailOrStaySilent) {
  // The flags act at different points around the one showNative call, and calls holds the exact
  // callbacks expected, so an empty list demands silence.
  struct Case {
    const char* what;
    bool destroyBeforeShow, destroyAfterShow, dropView;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"destroyed id", true, false, false, {"failed: no native ad with the id native-1"}},
      {"destroyed before it is drawn", false, true, false, {}},
      {"view gone", false, false, true, {"failed: the view for native ad native-1 is gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new network for each case starts the ids again at native-1, the id that the expected
    // messages quote.
    LocalAdNetworks ads(behaviour(true));
    Slot slot;
    ads.first().requestNative("zone", [&](vandrel::Result<std::string> r) { slot.adId = r.value(); });
    play(ads, 1.2);
    ASSERT_EQ(slot.adId, "native-1");
    auto view = std::make_shared<RecordingView>();
    if (c.destroyBeforeShow) ads.first().destroyNative(slot.adId);
    ads.first().showNative(slot.adId, view, slot.callbacks());
    if (c.destroyAfterShow) ads.first().destroyNative(slot.adId);
    // The expected failure depends on the pending show not keeping the view alive.
    if (c.dropView) view.reset();
    play(ads, 1.0);
    EXPECT_EQ(slot.calls, c.calls);
    // The dropped view is null here; in the other two cases nothing may have been drawn.
    if (view) {
      EXPECT_TRUE(view->parts.empty());
    }
  }
}
