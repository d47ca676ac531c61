// The friend list, adding and removing friends, a friend row's gift, gift codes and public
// profiles.

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/net/answer_views.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

namespace {

// Valid only for an answer that was read; callers test `a.ok()` before unwrapping it.
bool success(const Answer& a) {
  return a.is(code::Ok) || a.is(code::Created);
}

void rebuildRows(engine::World& world) {
  if (SocialView* social = socialView(world)) social->rebuildFriendRows();
}

// Both `addBalls` calls below take their offset from here, so the ball count is changed with one
// and the same setting.
int integrityOffset(engine::World& world) {
  return static_cast<int>(world.services().settings->integer("integrity.offset"));
}

}  // namespace

// Like `send`, but with a callable that can carry values of its own, such as a friend's id, to the
// answer.
void NetHandler::sendWith(const Request& request,
                          std::function<void(NetHandler&, const platform::HttpResponse&)> done) {
  if (request.offline != Offline::NoTest && !online()) {
    // `done` is not run on this path, so a caller that must react to being offline has to test for
    // it beforehand, as claimFriendGift does.
    send(request);  // the offline rule of the request
    return;
  }
  // A copy, so the content type added for a request with a body does not stay in the shared
  // headers.
  std::map<std::string, std::string> headers = header;
  if (request.hasBody) headers["Content-Type"] = "application/json";
  const bool post = request.endpoint.method == protocol::Method::Post;
  // The answer comes later, so the callback holds a handle and reaches the handler through `with`
  // instead of keeping a raw `this`.
  engine::Handle<NetHandler> self(this);
  world().services().server->send(
      post ? "POST" : "GET", request.path, std::move(headers), request.body,
      [self, done = std::move(done)](const platform::HttpResponse& r) {
        // The whole callback runs inside one stored-key transaction; a transaction opened in
        // `done` is nested in this one.
        self.with([&](NetHandler& n) { Prefs(n.world()).transaction([&] { done(n, r); }); });
      });
}

// ---- the friend list

void NetHandler::FriendList() {
  if (canvasExists(world())) showLoading(world());
  send(requests::FriendList(), &NetHandler::onFriendList);
}

// A good answer replaces the list, then the gift list built from it, then calls setGameData. A
// failure on the way skips the later steps.
void NetHandler::onFriendList(const platform::HttpResponse& r) {
  auto a = take(r);
  engine::World& w = world();
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "friend list: " + why);
    if (!canvasExists(w)) return;
    hideLoading(w);
    rebuildRows(w);  // the friends read before the failure
    // Shown last, after the rows are rebuilt, so the message card is what remains on screen.
    showMessage(w, Message::ConnectionProblem);
  };
  if (!a.ok()) return failed(a.error());
  if (success(a.value())) {
    auto data = member(response, {"data"});
    // Tested before the list is cleared, so an answer without a list keeps the friends already
    // known.
    if (!data.ok() || !data.value()->is_array()) return failed("no data list");
    friends_list.clear();
    for (const auto& element : *data.value()) {
      auto f = friendFrom(element);
      if (!f.ok()) return failed(f.error());
      // Friends are added one at a time: if the third element is unreadable, the first two stay
      // and are shown.
      friends_list.push_back(f.value());
    }
    if (gamemanager* manager = gm.get()) {
      // Rebuilt only after all elements were read. claimFriendGift looks in this list to decide
      // whether a gift is still open.
      manager->friends_gifts.clear();
      for (const auto& f : friends_list)
        manager->friends_gifts.push_back({f.user_id, f.balls, f.is_received});
    }
    setGameData();
  } else if (a.value().is(code::Maintenance)) {
    if (canvasExists(w)) showMessage(w, Message::Maintenance);
  }
  if (canvasExists(w)) {
    // In maintenance the message step has already hidden the loading panel. The rows are rebuilt
    // for other codes too, from the list as it stands.
    if (!a.value().is(code::Maintenance)) hideLoading(w);
    rebuildRows(w);
  }
}

// ---- adding and removing

void NetHandler::AddFriend(const std::string& invatecode) {
  send(requests::AddFriend(invatecode), &NetHandler::onAddFriend);
}

void NetHandler::onAddFriend(const platform::HttpResponse& r) {
  auto a = take(r);
  engine::World& w = world();
  if (!a.ok()) return showMessage(w, Message::ConnectionProblem);
  const Answer& answer = a.value();
  if (answer.is(code::Maintenance)) return showMessage(w, Message::Maintenance);
  // These two codes have their own notice in the invite panel; the flag is true for 404 and false
  // for 500.
  if (answer.is("404") || answer.is("500")) {
    hideLoading(w);
    if (SocialView* social = socialView(w)) social->showInviteFailure(answer.is("404"));
    return;
  }
  if (!success(answer)) return;
  // The new friend is not added locally: the list is fetched again, so the rows and gifts come
  // from the server.
  FriendList();
  Prefs prefs(w);
  gamemanager* manager = gm.get();
  // The live snapshot is preferred; the stored level serves when there is no manager.
  const int level = manager ? manager->snapshot.BestLevel : prefs.get(keys::BestLevel);
  // The counter makes the event a one-time one: the first friend added below level 10 raises it
  // from 0 to 1, and the test then fails. Level 9 still counts, level 10 does not.
  if (level < 10 && prefs.get(keys::invate_friend_NewUser) <= 0) {
    prefs.add(keys::invate_friend_NewUser, 1);
    w.services().analytics->designEvent("FriendList:NewUser");
  }
}

void NetHandler::RemoveFriend(const std::string& user_id) {
  send(requests::RemoveFriend(user_id), &NetHandler::onRemoveFriend);
}

// The friend is not taken out of the list here; a fresh list from the server replaces it after a
// success.
void NetHandler::onRemoveFriend(const platform::HttpResponse& r) {
  auto a = take(r);
  if (!a.ok()) return showMessage(world(), Message::ConnectionProblem);
  if (a.value().is(code::Maintenance)) return showMessage(world(), Message::Maintenance);
  if (success(a.value())) FriendList();
}

// ---- a friend row's gift

void NetHandler::claimFriendGift(const std::string& user_id, int balls, std::function<void()> done) {
  // Asks the server first and pays afterwards. `done` runs when the gift was paid and also when
  // there was nothing left to pay, but not when offline or after a failed answer.
  engine::World& w = world();
  if (!online()) {
    hideLoading(w);
    showMessage(w, Message::NoInternet);
    return;
  }
  showLoading(w);
  // The request is built without the friend's id, so the id and the amount travel in the lambda
  // and the right entry is found when the answer arrives.
  sendWith(requests::friendGiftClaim(),
           [user_id, balls, done = std::move(done)](NetHandler& n, const platform::HttpResponse& r) {
             engine::World& world = n.world();
             // Reads `r` directly instead of going through `take`, as nothing from the body beyond
             // the code is needed.
             auto a = readAnswer(r);
             if (!a.ok()) return showMessage(world, Message::ConnectionProblem);
             if (a.value().is(code::Maintenance)) return showMessage(world, Message::Maintenance);
             if (!success(a.value())) return showMessage(world, Message::ConnectionProblem);
             gamemanager* manager = n.gm.get();
             // The gift pays once: a friend whose gift is already marked received pays nothing again.
             bool open = false;
             // With no manager `open` stays false and nothing is paid. Past the test below, the
             // manager is therefore known to exist and is used without another check.
             if (manager)
               for (const auto& g : manager->friends_gifts)
                 open = open || (g.user_id == user_id && !g.is_received);
             if (!open) {
               hideLoading(world);
               if (done) done();
               return;
             }
             Prefs prefs(world);
             // The counter and the balls change together, so a claim is not counted without its
             // payment.
             prefs.transaction([&] {
               prefs.add(keys::gift_counter, 1);
               addBalls(prefs.store(), balls, integrityOffset(world));
             });
             world.services().analytics->designEvent("FriendList:GiftCounter:" +
                                                     std::to_string(prefs.get(keys::gift_counter)));
             // Both lists are marked, and before setGameData runs: this one stops a second
             // payment, and `friends_list` is the one the friend rows' data is kept in.
             for (auto& g : manager->friends_gifts)
               if (g.user_id == user_id) g.is_received = true;
             for (auto& f : n.friends_list)
               if (f.user_id == user_id) f.is_received = true;
             if (SocialView* social = socialView(world)) social->showFriendGiftReward(balls);
             n.setGameData();
             if (done) done();
             hideLoading(world);
           });
}

// ---- gift codes

void NetHandler::Gift_request(const std::string& gift_code) {
  // The answer handler receives the response alone, so the code is kept here for it; a later
  // request overwrites it.
  pendingGiftCode_ = gift_code;
  send(requests::Gift_request(gift_code), &NetHandler::onGiftRequest);
}

// The HTTP status is tested before the body is read, because what a failure means depends on it:
// up to the 200/201 test the code is not released, after it each unreadable part releases it.
void NetHandler::onGiftRequest(const platform::HttpResponse& r) {
  engine::World& w = world();
  const std::string giftCode = pendingGiftCode_;
  SocialView* panels = socialView(w);
  // Nothing is granted before the whole answer reads; only then does the code stay consumed.
  auto release = [&](const std::string& why) {
    base::logWarning("net", "gift code not applied, released: " + why);
    // Sent without a handler, so the outcome of the release is not looked at here.
    send(requests::Gift_unconsume(giftCode));
    showMessage(w, Message::ConnectionProblem);
  };
  if (!r.answered()) return showMessage(w, Message::ConnectionProblem);  // the server may never have seen it
  if (r.status == 404 || r.status == 500) {
    hideLoading(w);
    if (panels) panels->showGiftCodeFailed();
    return;
  }
  if (r.status == 503) return showMessage(w, Message::Maintenance);
  if (r.status != 200 && r.status != 201) return;
  auto a = take(r);
  if (!a.ok()) return release(a.error());
  // The limit of 16 bits keeps the casts below lossless.
  auto balls = integerAt(response, {"data", 0, "balls"}, 16);
  if (!balls.ok()) return release(balls.error());
  auto tricks = integerAt(response, {"data", 0, "tricks"}, 16);
  if (!tricks.ok()) return release(tricks.error());
  // Both amounts are tested before either is added, so a gift of 50 balls and -1 tricks grants
  // nothing.
  if (balls.value() < 0 || tricks.value() < 0) return release("a negative gift");
  Prefs prefs(w);
  // Balls and tricks are granted in one transaction, so the player does not end up with half a
  // gift.
  prefs.transaction([&] {
    addBalls(prefs.store(), static_cast<std::int32_t>(balls.value()), integrityOffset(w));
    prefs.add(keys::SpecialBallNum, static_cast<std::int32_t>(tricks.value()));
  });
  hideLoading(w);
  if (panels) panels->showGiftCodeReward(balls.value(), tricks.value());
  if (w.activeSceneName() != "RecordMap01")
    if (BallsCounterView* counter = ballsCounterView(w)) counter->BallsCounterSet();
}

// ---- the profile panel's name change

void NetHandler::UpdateDisplayName(const std::string& name) {
  // The new name is stored only after the server accepted it, so a refused name leaves the old one
  // in place.
  sendWith(requests::UpdateProfileBtn(name), [name](NetHandler& n, const platform::HttpResponse& r) {
    engine::World& w = n.world();
    auto a = readAnswer(r);
    const bool changed = a.ok() && success(a.value());
    if (changed) Prefs(w).set(keys::display_name, name);
    if (a.ok() && a.value().is(code::Maintenance))
      showMessage(w, Message::Maintenance);
    else if (!a.ok())
      showMessage(w, Message::ConnectionProblem);
    else
      hideLoading(w);
    // The panel hears of each outcome, with false for a refusal, maintenance or an unreadable
    // answer alike.
    if (SocialView* social = socialView(w)) social->showNameAnswer(changed);
  });
}

// ---- public profiles

void NetHandler::Profile(const std::string& userid) {
  if (canvasExists(world())) showLoading(world());
  send(requests::Profile(userid), &NetHandler::onProfile);
}

void NetHandler::onProfile(const platform::HttpResponse& r) {
  auto a = take(r);
  engine::World& w = world();
  SocialView* panels = socialView(w);
  // Asked when the answer arrives, not when the request was sent: if the panel no longer shows
  // profiles, the answer is dropped after the loading panel is hidden.
  const bool view = panels && panels->showsPublicProfiles();
  if (!a.ok()) {
    base::logWarning("net", "profile: " + a.error());
    if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
    return;
  }
  if (a.value().is(code::Maintenance)) {
    if (canvasExists(w)) showMessage(w, Message::Maintenance);
    return;
  }
  if (canvasExists(w)) hideLoading(w);
  if (!success(a.value()) || !view) return;
  // The figures come from the inner "stats" object, the names from the element around it; both
  // must be there before any field is copied.
  auto stats = member(response, {"data", 0, "stats"});
  auto data = member(response, {"data", 0});
  if (!stats.ok() || !data.ok()) {
    if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
    return;
  }
  ProfileFields fields;
  // Each value as the text the server sent; a missing or unreadable one keeps its default.
  auto copy = [](const nlohmann::json& from, const char* name, std::string& into) {
    // Missing, null and unconvertible values all return without touching `into`, so one bad figure
    // does not cost the rest of the profile.
    auto m = member(from, {name});
    if (!m.ok() || m.value()->is_null()) return;
    if (auto t = textForm(*m.value()); t.ok()) into = t.value();
  };
  const nlohmann::json& d = *data.value();
  const nlohmann::json& s = *stats.value();
  copy(d, "display_name", fields.Displayname);
  copy(d, "username", fields.Uusername);
  copy(s, "BestLevel", fields.BestLevel);
  copy(s, "ZelvoMedal", fields.ZelvoMedal);
  copy(s, "BrantokMedal", fields.BrantokMedal);
  copy(s, "TrickyKick", fields.TrickyKick);
  copy(s, "GoalerRageMedal", fields.GoalerRageMedal);
  copy(s, "ChallengeCurrentScore", fields.ChallengeCurrentScore);
  copy(s, "NumberOfFriends", fields.NumberOfFriends);
  // The name in quotes is the server's spelling and differs from the field's; correcting it would
  // leave the field at its default.
  copy(s, "ChallengGoldRank", fields.ChallengeGold);
  copy(s, "ChallengSilverRank", fields.ChallengeSilver);
  copy(s, "ChallengBronzeRank", fields.ChallengeBronze);
  copy(s, "TourGoldRank", fields.TourGold);
  copy(s, "TourSilverRank", fields.TourSilver);
  copy(s, "TourBronzeRank", fields.TourBronze);
  copy(s, "TourBestRank", fields.BestRank);
  copy(s, "ActiveAvatar", fields.ActiveAvatar);
  // Must follow both copies above, since it falls back on the username when no display name
  // arrived or it was empty.
  if (fields.Displayname.empty()) fields.Displayname = fields.Uusername;
  panels->showPublicProfile(fields);
}

}  // namespace vandrel::game::net
