#pragma once
// One builder per server operation: the endpoint, its path, its body (a JSON object of texts),
// which headers it carries, and what the operation does when the internet cannot be reached.
// The operations keep the names the rest of the game calls them by.

#include <map>
#include <string>
#include <string_view>

#include "game/state/stored_key.hpp"
#include "protocol/endpoints.hpp"

namespace vandrel::game::net {

// What an operation does without internet. It sends nothing in every case but NoTest.
enum class Offline {
  SetFlag,      // writes its failure flag "true"
  ShowMessage,  // the no-internet message on a canvas
  Nothing,      // silence (a loading panel may stay)
  NoTest,       // sent without asking
};

// The canvas an operation's messages go to.
enum class CanvasRule {
  Main,                // the main canvas always
  SceneAware,          // the canvas of the scene that shows
  MainIfCanvas,        // the main canvas, only when "UICanvas" exists
  SceneAwareIfCanvas,  // the scene's canvas, only when "UICanvas" exists
};

enum class Headers {
  None,    // guest registration: no header at all
  Shared,  // "Authorization": "Bearer " + token
  Signed,  // the shared header and the score signature
  Layer,   // the metadata read: "layer": "3" only
};

struct Request {
  std::string_view operation;
  protocol::Endpoint endpoint;
  std::string path;  // relative to the base address
  Headers headers = Headers::Shared;
  bool hasBody = false;
  std::string body;  // JSON text; empty when hasBody is false
  Offline offline = Offline::NoTest;
  CanvasRule canvas = CanvasRule::Main;
  const Key<std::string>* failureFlag = nullptr;  // the flag Offline::SetFlag writes
};

// A POST body: a JSON object whose members are all texts, as the server expects.
std::string textObject(const std::map<std::string, std::string>& members);

// Replaces every "/" by ".", so a decimal separator written as "/" reads as a point.
std::string convertToEnglishDigits(std::string text);
// Turns "\uXXXX" escapes into their characters (UTF-8); only for readable log lines.
std::string DecodeEncodedNonAsciiCharacters(std::string_view text);

namespace requests {
Request gust();
Request Register(std::string_view idToken);
Request UserName();
Request user_best_level();
Request InviteCode();
Request signinAccountProbe();
Request UpdateProfileBtn(std::string_view displayName);
Request setGameData(std::string_view documentText);
Request getGameData();
Request FriendList();
Request AddFriend(std::string_view inviteCode);
Request RemoveFriend(std::string_view userId);
Request friendGiftClaim();
Request Profile(std::string_view userId);
Request turnomentstatus();
Request GetTournomentLeaderbord();
Request GetTournomentFriendLeaderbord();
Request SetTournomentScore(std::string_view score);
Request TurnomentGiftStatus();
Request Setprizeconsume();
Request CupStatus();
Request CupButtonStatus();
Request CupText();
Request CupLeaderboard();
Request SetCupScore(std::string_view score);
Request CupPrize();
Request Cupprizeconsume();
Request SetPhoneNumber(std::string_view number);
Request VerifyPhoneNumber(std::string_view code);
Request CurrentTime();
Request GetNews();
Request Challenge();
Request GiftGmail();
Request Gift_request(std::string_view code);
Request Gift_unconsume(std::string_view code);
}  // namespace requests

}  // namespace vandrel::game::net
