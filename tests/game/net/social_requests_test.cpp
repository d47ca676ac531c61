// The friend, gift-code, challenge, news and metadata answers against a scripted fake server:
// what each writes, and that a gift code grants nothing unless its whole answer reads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"
#include "game/menus/free_balls/free_ball_panel.hpp"
#include "game/menus/free_balls/insta_menu_button.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/net/friend_record.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"

using namespace vandrel;
using game::net::NetHandler;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

constexpr const char* kBase = "https://game.test/api/v1/";

// Unlike a map of bodies alone, the answers here carry an HTTP status as well, so a test can tell
// a refused request from an accepted one whose body can't be read.
class SocialRequests : public ::testing::Test {
 protected:
  engine::World world;
  platform::ScriptedHttpClient& http =
      dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  platform::PrefsStore& prefs = *world.services().prefs;
  std::map<std::string, std::pair<long, std::string>> answers;  // "METHOD path" -> status, body
  NetHandler* net = nullptr;

  void SetUp() override {
    http.setScript([this](const HttpRequest& r) {
      // A request outside the game server's base address is looked up by its full address, so it
      // can't be mistaken for a game path.
      std::string key =
          r.method + " " + (r.url.rfind(kBase, 0) == 0 ? r.url.substr(std::string(kBase).size()) : r.url);
      auto it = answers.find(key);
      if (it == answers.end()) return HttpResponse{0, {}, "refused"};
      return HttpResponse{it->second.first, it->second.second, {}};
    });
    // With a token and the flag at "false" the client counts as registered, so no registration
    // gets between the requests under test.
    prefs.setText("Token", "tok");
    prefs.setText("gust_faild", "false");
    http.hold(true);  // the first frame's requests go nowhere
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    net = &gm.addChild("NetHandler").add<NetHandler>();
    frames(1);
    // Drops the first frame's requests from the record, so that a test sees only what it asks for
    // itself.
    http.clearSent();
    http.hold(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0 / 60.0);
      world.services().pump();
    }
  }
  // Gives the body of each request that matches "METHOD path", in the order sent; an empty result
  // means that no such request went out.
  std::vector<std::string> sent(const std::string& what) const {
    std::vector<std::string> bodies;
    for (const HttpRequest& r : http.sent())
      if (r.method + " " + r.url.substr(std::string(kBase).size()) == what) bodies.push_back(r.body);
    return bodies;
  }
  int balls() { return prefs.getInt("Balls"); }
};

}  // namespace

TEST(FriendRecord, EachElementReadsWholeOrNotAtAll) {
  using nlohmann::json;
  auto f = game::net::friendFrom(json::parse(
      R"({"id": 7, "username": "player7", "display_name": null, "best_level": "12", "balls": 10,
          "is_received": null, "avatar": null})"));
  ASSERT_TRUE(f.ok()) << f.error();
  EXPECT_EQ(f.value().currentFriendName, "player7");
  EXPECT_EQ(f.value().user_id, "7");
  EXPECT_EQ(f.value().currentFriendLevel, 12);
  EXPECT_TRUE(f.value().is_received) << "a null flag counts as received: no gift button";
  EXPECT_EQ(f.value().Avatar, "Default");
  EXPECT_FALSE(game::net::friendFrom(json::parse(R"({"id": 1, "username": "a", "display_name": "A",
      "best_level": 40000, "balls": 0, "is_received": false, "avatar": "Default"})"))
                   .ok())
      << "beyond 16 bits";
  EXPECT_FALSE(game::net::friendFrom(json::parse(R"({"id": 1, "display_name": "A", "best_level": 1,
      "balls": 0, "is_received": "FALSE", "avatar": "Default"})"))
                   .ok())
      << "no username";
  // The flag may also be a text, and capitals don't matter, so "FALSE" reads as false and not as a
  // set flag.
  auto text = game::net::friendFrom(json::parse(R"({"id": 1, "username": "a", "display_name": "A",
      "best_level": 1, "balls": 3, "is_received": "FALSE", "avatar": "Keeper-01"})"));
  ASSERT_TRUE(text.ok());
  EXPECT_FALSE(text.value().is_received);
}

// The second friend's level of 40000 doesn't fit in 16 bits and ends the reading there. The first
// friend stays in the list, so one bad record does not empty it.
TEST_F(SocialRequests, AFriendListThatBreaksMidwayKeepsTheFriendsBeforeIt) {
  answers["GET user/friendship"] = {200, R"({"code": 200, "data": [
      {"id": 1, "username": "a", "display_name": "A", "best_level": 4, "balls": 10, "is_received": false, "avatar": "Default"},
      {"id": 2, "username": "b", "display_name": "B", "best_level": 40000, "balls": 10, "is_received": false, "avatar": "Default"}]})"};
  net->FriendList();
  frames(2);
  ASSERT_EQ(net->friends_list.size(), 1u);
  EXPECT_EQ(net->friends_list[0].currentFriendName, "A");
}

TEST_F(SocialRequests, AGiftCodeGrantsNothingUnlessItsWholeAnswerReadsAndIsReleasedOnlyThen) {
  game::writeBalls(prefs, 20, 0);
  struct Case {
    const char* name;
    long status;
    const char* body;
    int balls, tricks;
    bool released;
  } cases[] = {
      {"paid", 200, R"({"code": 200, "data": [{"balls": 20, "tricks": 3}]})", 40, 3, false},
      {"no data", 200, R"({"code": 200})", 20, 0, true},
      {"tricks missing", 200, R"({"code": 200, "data": [{"balls": 20}]})", 20, 0, true},
      {"not JSON", 201, "<html>", 20, 0, true},
      {"refused", 404, R"({"code": 404})", 20, 0, false},
  };
  for (const Case& c : cases) {
    // Puts both balances back and, with the cleared record, keeps a grant or a release from one
    // case out of the next.
    game::writeBalls(prefs, 20, 0);
    prefs.setInt("SpecialBallNum", 0);
    http.clearSent();
    answers["POST gift/consume"] = {c.status, c.body};
    net->Gift_request("WELCOME");
    frames(2);
    EXPECT_EQ(balls(), c.balls) << c.name;
    EXPECT_EQ(prefs.getInt("SpecialBallNum"), c.tricks) << c.name;
    // No answer is scripted for the release; it is still recorded as sent, which is all that is
    // checked.
    auto released = sent("POST gift/unconsume");
    EXPECT_EQ(!released.empty(), c.released) << c.name;
    if (!released.empty()) {
      EXPECT_EQ(released[0], R"({"code":"WELCOME"})") << c.name;
    }
  }
}

TEST_F(SocialRequests, AHigherChallengeOrderWipesTheLastChallengeOnceAndTheFirstWipesNothing) {
  auto challenge = [](int order) {
    return std::string(R"({"code": 200, "data": [{"id": 1, "order": )") + std::to_string(order) +
           R"(, "finish_at": 1900000000, "max_score": 90, "points": {"easy": 1, "medium": 2, "hard": 3},
           "rewards": {"gold": {"balls": 30, "tricks": 3}, "silver": {"balls": 20, "tricks": 2},
           "bronze": {"balls": 10, "tricks": 1}}}]})";
  };
  // Leftover progress with no Order stored yet: the first challenge, order 4, must store its order
  // without touching these. Asking again with order 4 also leaves them, and only the step from 4
  // to 5 sets both to 0.
  prefs.setInt("Row3", 1);
  prefs.setInt("Gold", 2);
  answers["GET challenges"] = {200, challenge(4)};
  net->Challenge();
  frames(2);
  EXPECT_EQ(prefs.getInt("Order"), 4);
  EXPECT_EQ(prefs.getInt("Row3"), 1) << "a first challenge resets nothing";
  // The end time arrives as a number and is kept as a text.
  EXPECT_EQ(prefs.getText("ChallengeEndTime"), "1900000000");
  EXPECT_EQ(net->challenge.bronze.tricks, 1);
  net->Challenge();
  frames(2);
  EXPECT_EQ(prefs.getInt("Row3"), 1) << "the same challenge keeps its rows";
  answers["GET challenges"] = {200, challenge(5)};
  net->Challenge();
  frames(2);
  EXPECT_EQ(prefs.getInt("Order"), 5);
  EXPECT_EQ(prefs.getInt("Row3"), 0);
  EXPECT_EQ(prefs.getInt("Gold"), 0);
}

TEST_F(SocialRequests, TheNewsKeepsTheLastItemAndAnEmptyListChangesNothing) {
  game::writeBestLevel(prefs, 3, 0);
  // Three items arrive and the third is the one stored. The null link of the second must not stop
  // the reading before it.
  answers["GET news"] = {200, R"({"code": 200, "data": [{"id": 1, "title": "a", "body": "x", "link": ""},
      {"id": 2, "title": "b", "body": "y", "link": null}, {"id": 3, "title": "c", "body": "z", "link": "https://e.test/n"}]})"};
  net->GetNews();
  frames(2);
  EXPECT_EQ(prefs.getText("NewsId"), "3");
  EXPECT_EQ(prefs.getText("LinkUrl"), "https://e.test/n");
  // An empty list is a valid answer with no last item, so the title "c" from the earlier answer
  // has to survive it.
  answers["GET news"] = {200, R"({"code": 200, "data": []})"};
  net->GetNews();
  frames(2);
  EXPECT_EQ(prefs.getText("newsTitle"), "c");
}

TEST(Metadata, OnlyABooleanBannerFlagOfAStoredAnswerSetsTheBanner) {
  struct Case {
    const char* name;
    long status;
    const char* flag;
    bool banner;
    // Cases that don't name a link use this one, which differs from the stored link and so counts
    // as new.
    const char* link = "https://e.test/new";
  } cases[] = {
      {"on", 200, "true", true},
      {"on as text", 200, "\"TRUE\"", true},
      {"a number", 200, "1", false},
      {"not stored", 404, "true", false},
      {"a link that may not open", 200, "true", false, "javascript:alert(1)"},
  };
  for (const Case& c : cases) {
    engine::World w;
    auto& client = dynamic_cast<platform::ScriptedHttpClient&>(w.services().server->transport());
    // The flag is pasted in without quotes of its own, so true is a boolean, the quoted TRUE a
    // text and 1 a number. Only the first two turn the banner on.
    const std::string body =
        std::string(R"({"code": 200, "data": [{"gameKey": "telvo"}, {"data": {"adbannervandrel": )") +
        c.flag +
        R"(, "adbannervandrelimage": "https://e.test/a.png", "adbannervandrel3d": "https://e.test/b.png",
                             "adbannervandrellink": ")" +
        c.link + R"("}}]})";
    // These checks run inside the script, at the moment the request is answered: the metadata
    // request must carry its layer header but not the player's token. Other requests are refused.
    client.setScript([&](const HttpRequest& r) {
      if (r.url.find("meta/read?gameKey=telvo") == std::string::npos) return HttpResponse{0, {}, "refused"};
      EXPECT_EQ(r.headers.count("Authorization"), 0u);
      EXPECT_EQ(r.headers.at("layer"), "3");
      return HttpResponse{c.status, body, {}};
    });
    // An older link that the player has hidden. A new link that is accepted removes
    // bannerDontshow; in the cases that set no banner the key must stay.
    w.services().prefs->setText("finalBannerLink", "https://e.test/old");
    w.services().prefs->setInt("bannerDontshow", 1);
    auto& gm = w.create("gamemanager");
    gm.add<game::gamemanager>();
    auto& n = gm.addChild("NetHandler").add<NetHandler>();
    for (int i = 0; i < 3; ++i) {
      w.tick(1.0 / 60.0);
      w.services().pump();
    }
    EXPECT_EQ(n.adBanner, c.banner) << c.name;
    EXPECT_EQ(n.linkBanner, c.banner ? "https://e.test/new" : "") << c.name;
    EXPECT_EQ(w.services().prefs->hasKey("bannerDontshow"), !c.banner)
        << c.name << ": a new link shows again";
  }
}

TEST(FreeBallClock, TheWholeDifferenceToTheServerCounts) {
  using game::FreeBallPanel;
  // A minute apart agrees, three minutes do not, and the sign doesn't matter. Comparing only the
  // minutes of the hour would let the clock that is 3600 s ahead pass, so the full difference has
  // to count.
  const base::LocalDateTime server{1'800'000'000};
  EXPECT_TRUE(FreeBallPanel::clockAgrees({server.seconds + 60}, server));
  EXPECT_FALSE(FreeBallPanel::clockAgrees({server.seconds + 180}, server)) << "3 minutes ahead";
  EXPECT_FALSE(FreeBallPanel::clockAgrees({server.seconds + 3600}, server)) << "a whole hour off, minutes 0";
  EXPECT_FALSE(FreeBallPanel::clockAgrees({server.seconds - 5 * 3600 - 30}, server));
  // The texts use Persian digits without leading zeros, so 5 seconds is a single digit.
  auto c = FreeBallPanel::voiceClock(base::TimeSpan{3600.0 + 40 * 60 + 5});
  EXPECT_EQ(c.hours, "۲");
  EXPECT_EQ(c.minutes, "۴۰");
  EXPECT_EQ(c.seconds, "۵");
}

TEST(FriendsByLevel, EqualLevelsTakeTheNextFreeSlot) {
  using game::FriendsMenuHandler;
  EXPECT_EQ(FriendsMenuHandler::levelSlots({7, 7, 3}), (std::vector<int>{0, 1, 2}));
  // The highest level comes first: 12 takes slot 0, the two 9s take 1 and 2, and 3 takes slot 3.
  // Without the step to the next free slot both 9s would land on 1.
  EXPECT_EQ(FriendsMenuHandler::levelSlots({3, 9, 9, 12}), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_TRUE(FriendsMenuHandler::levelSlots({}).empty());
}

TEST(InstaMenuButton, ShowsFromLevel51WithItsMarkWhileTheRewardIsOpen) {
  struct Case {
    int best, instaPanel, claimed;
    bool shown, mark;
  } cases[] = {
      {50, 0, 0, false, false}, {51, 0, 0, true, true}, {51, 0, 1, true, false}, {3, 1, 0, true, true}};
  for (const Case& c : cases) {
    engine::World w;
    auto& prefs = *w.services().prefs;
    game::writeBestLevel(prefs, c.best, 0);
    prefs.setInt("InstaPanel", c.instaPanel);
    prefs.setInt("InstaClaim", c.claimed);
    auto& home = w.create("MainMenuDefault");
    // The parent is switched off while the handler is added, so that Btn and Reward are set before
    // it first becomes active. Switching it on is what applies the prefs; no frame is ticked
    // before the checks.
    home.setActive(false);
    auto& button = home.addChild("InstaMenuBtn");
    auto& mark = button.addChild("InstaMenuBtnReward");
    auto& handler = home.add<game::InstaMenuBtnHandler>();
    handler.Btn = &button;
    handler.Reward = &mark;
    home.setActive(true);
    EXPECT_EQ(button.activeSelf(), c.shown) << c.best;
    EXPECT_EQ(mark.activeSelf(), c.mark) << c.best;
  }
}
