#pragma once
// The game server's client: one component on child 0 of "gamemanager". Each operation builds one
// request (requests.hpp) and has one answer handler, which parses the answer into its own
// document and, when a member is missing or of the wrong form, runs its failure branch. Nothing
// waits for an answer; failed background operations are retried by the check every 5 s.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/net/answer.hpp"
#include "game/net/competition_rows.hpp"
#include "game/net/friend_record.hpp"
#include "game/net/requests.hpp"
#include "game/play/play_links.hpp"
#include "game/record/record_links.hpp"

namespace vandrel::game {
class gamemanager;
}

namespace vandrel::game::net {

class NetHandler : public engine::Component, public GameDataLink, public RecordScoreLink {
 public:
  static constexpr double kFirstCheck = 0.1;     // seconds of game time
  static constexpr double kCheckInterval = 5.0;  // seconds of game time

  engine::Handle<gamemanager> gm;
  nlohmann::json response;   // the document of the last handled answer
  nlohmann::json game_data;  // the progress document of the last account fetch
  std::map<std::string, std::string> header;
  bool GooglePlay = false;
  bool chanceWheelSeen = false;
  // The friends of the last friend-list answer, in the server's order (friends_requests.cpp).
  std::vector<friend_record> friends_list;
  // The running challenge as the last challenge answer gave it, for the challenge panel.
  ChallengeFeed challenge;
  // The banner of the metadata read (at most once per launch); false and empty until then.
  bool adBanner = false;
  std::string linkImageBanner, linkImageBanner3, linkBanner;
  // The boards of the last answers (tournament_client.cpp, cup_client.cpp).
  std::vector<net::leaderbord> leaderbord, Friendleaderbord, Cupleaderbord;
  std::vector<net::prize> prize, Cupprize;
  net::leaderbord Cupme;
  bool Cup = false;     // a cup is open; never set back during a run
  bool Cupbtn = false;  // the cup is offered: the main menu shows its button
  std::string CupDateTimeText;

  void onStart() override;  // the first frame

  // Guest registration (POST auth/register).
  void gust();
  // The account fetch (GET user): the player's name, id and display name.
  void UserName();
  // The invite-code fetch (GET user).
  void InviteCode();
  // The progress upload (POST user/synchronize).
  void setGameData() override;
  // The progress download (GET user): the server's document replaces the local state, and the
  // game starts again at the start-up scene. Uploads wait until its answer is handled.
  void getGameData();
  bool downloadPending() const { return downloadPending_; }
  // The failed-operation check.
  void CheckDataFaild();

  // ---- friends, gifts and profiles (friends_requests.cpp)
  void FriendList();
  void AddFriend(const std::string& invatecode);
  void RemoveFriend(const std::string& user_id);
  // A friend row's gift: an account check, then the balls once. `done` runs on success only,
  // with the row still alive (the row hides its gift button).
  void claimFriendGift(const std::string& user_id, int balls, std::function<void()> done);
  void Gift_request(const std::string& gift_code);
  void Profile(const std::string& userid);
  // The profile panel's name change: the display-name request, its answer shown simply.
  void UpdateDisplayName(const std::string& name);

  // ---- the server's clock, news, challenges, link gift and metadata (feeds_requests.cpp)
  void CurrentTime(int type);
  void GetNews();
  void Challenge();
  void GiftGmail();
  void ReadMetaData();
  // The server's clock of the last time answer, in Unix seconds (0 before one came).
  std::int64_t serverTime = 0;
  // ---- the tournament (tournament_client.cpp)
  void turnomentstatus();
  void GetTournomentLeaderbord();
  void GetTournomentFriendLeaderbord();
  void SetTournomentScore(float score) override;
  void TurnomentGiftStatus();
  // ---- the cup and the phone check (cup_client.cpp)
  void CupStatus();
  void CupButtonStatus();
  void CupText();
  void CupLeaderboard();
  void SetCupScore(float score) override;
  void CupPrize();
  void SetPhoneNumber(const std::string& number);
  void VerifyPhoneNumber(const std::string& code);
  // ---- prize claims (prize_claims.cpp): the prize is granted once, on the device, and its
  // consume is kept pending in the store and sent again until the server confirms it.
  void Setprizeconsume();
  void Cupprizeconsume();
  void retryPrizeConsumes();

  void rebuildHeader();
  // Whether the server can be reached: a forced answer (setting, runner) wins; the embedded
  // server is in this process and needs no network; otherwise the platform's probe.
  bool online() const;

  // Sends a request by its own rules (reachability, headers, failure flag); the handler runs
  // on the main thread when the answer comes, and not at all when this component is gone.
  using Handler = void (NetHandler::*)(const platform::HttpResponse&);
  void send(const Request& request, Handler handler = nullptr);
  // The same rules, for answers handled outside this component (the account flows, the sign-in
  // button); `done` runs only when the request was sent, and must check its own owner.
  void sendThen(const Request& request, platform::HttpCompletion done);

 private:
  void onGust(const platform::HttpResponse& r);
  void onUserName(const platform::HttpResponse& r);
  void onInviteCode(const platform::HttpResponse& r);
  void onSetGameData(const platform::HttpResponse& r);
  void onGetGameData(const platform::HttpResponse& r);
  void onFriendList(const platform::HttpResponse& r);
  void onAddFriend(const platform::HttpResponse& r);
  void onRemoveFriend(const platform::HttpResponse& r);
  void onGiftRequest(const platform::HttpResponse& r);
  void onProfile(const platform::HttpResponse& r);
  void onCurrentTime(const platform::HttpResponse& r);
  void onGetNews(const platform::HttpResponse& r);
  void onChallenge(const platform::HttpResponse& r);
  void onGiftGmail(const platform::HttpResponse& r);
  void onReadMetaData(const platform::HttpResponse& r);
  // Sends with a completion of its own (one request's own context); it runs only while this
  // component lives.
  void sendWith(const Request& request, std::function<void(NetHandler&, const platform::HttpResponse&)> done);
  void onTurnomentStatus(const platform::HttpResponse& r);
  void onTournomentLeaderbord(const platform::HttpResponse& r);
  void onTournomentFriendLeaderbord(const platform::HttpResponse& r);
  void onSetTournomentScore(const platform::HttpResponse& r);
  void onTurnomentGiftStatus(const platform::HttpResponse& r);
  void onCupStatus(const platform::HttpResponse& r);
  void onCupButtonStatus(const platform::HttpResponse& r);
  void onCupText(const platform::HttpResponse& r);
  void onCupLeaderboard(const platform::HttpResponse& r);
  void onCupPrize(const platform::HttpResponse& r);
  void onVerifyPhoneNumber(const platform::HttpResponse& r);
  void onPrizeConsumed(const platform::HttpResponse& r);
  void onCupPrizeConsumed(const platform::HttpResponse& r);
  std::string boardScene_;  // the scene active when a board was asked for
  // The failure flags of the account keys: "true" or "false".
  void setFlag(const Key<std::string>& key, bool value);
  bool flagIs(const Key<std::string>& key, std::string_view value) const;
  // Parses into `response`; fails as the handlers' failure branches expect.
  Result<Answer> take(const platform::HttpResponse& r);
  bool downloadPending_ = false;
  std::string pendingGiftCode_;  // the code of the gift-code request under way
  bool metadataRead_ = false;
};

}  // namespace vandrel::game::net
