/*
 * Builds the request value for each server operation and sends nothing itself. Each builder starts
 * from make, which sets the endpoint, a copy of its path, the offline rule and the message canvas,
 * then adds a body and overrides headers or path where the operation differs from the defaults. No
 * state is shared between calls, so every builder returns a fresh Request. The text helpers ahead
 * of the builders prepare body members and readable log lines.
 */
#include "game/net/requests.hpp"

#include <nlohmann/json.hpp>

#include "game/state/keys.hpp"

namespace vandrel::game::net {
namespace ep = protocol::endpoint;

// Members come out sorted by name because they arrive in a std::map, whatever order the caller
// lists them in: token and provider are written as {"provider":"google","token":"..."}.
std::string textObject(const std::map<std::string, std::string>& members) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  for (const auto& [name, value] : members) body[name] = value;
  // Indent -1 keeps the body on one line, and non-ASCII text stays plain UTF-8. With the replace
  // handler, bytes that are not valid UTF-8 become U+FFFD; the default handler would throw on
  // them.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string convertToEnglishDigits(std::string text) {
  // Only the slash changes, so "12/5" becomes "12.5" and digits of any script pass through. Going
  // byte by byte cannot damage UTF-8, where no multi-byte character contains the byte of a slash.
  for (char& c : text)
    if (c == '/') c = '.';
  return text;
}

std::string DecodeEncodedNonAsciiCharacters(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // All six characters of the escape must be present; one cut off by the end of the text is
    // copied as it stands.
    if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
      int v = 0;
      bool good = true;
      for (std::size_t k = 2; k < 6; ++k) {
        int h = hex(text[i + k]);
        // A wrong digit counts as 0 only to finish the loop: good stays false, v is dropped and
        // the backslash is copied like any other character.
        good = good && h >= 0;
        v = v * 16 + (h < 0 ? 0 : h);
      }
      if (good) {
        // One UTF-16 unit as one character; a lone surrogate becomes U+FFFD.
        unsigned cp = (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFDu : static_cast<unsigned>(v);
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else if (cp < 0x800) {
          out += static_cast<char>(0xC0 | (cp >> 6));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (cp >> 12));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        // Five here and one from the loop step over the six characters of the escape.
        i += 5;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

namespace requests {
namespace {

// The operation is kept as a view and the flag as a pointer, so both must outlive the Request; the
// builders pass string literals and the keys objects. Headers stay Shared unless a builder changes
// them.
Request make(std::string_view operation, protocol::Endpoint e, Offline offline,
             CanvasRule canvas = CanvasRule::Main, const Key<std::string>* flag = nullptr) {
  Request r;
  r.operation = operation;
  r.endpoint = e;
  r.path = std::string(e.path);
  r.offline = offline;
  r.canvas = canvas;
  r.failureFlag = flag;
  return r;
}

Request withBody(Request r, const std::map<std::string, std::string>& members) {
  r.hasBody = true;
  r.body = textObject(members);
  return r;
}

Request withLiteralBody(Request r, std::string body) {
  r.hasBody = true;
  r.body = std::move(body);
  return r;
}

std::string text(std::string_view s) {
  return std::string(s);
}

}  // namespace

// Goes to the Register endpoint, while the builder named Register goes to Login.
Request gust() {
  Request r = make("gust", ep::Register, Offline::SetFlag, CanvasRule::Main, &keys::gust_faild);
  r.headers = Headers::None;
  r.hasBody = true;  // an empty body
  return r;
}
Request Register(std::string_view idToken) {
  return withBody(make("Register", ep::Login, Offline::NoTest),
                  {{"token", text(idToken)}, {"provider", "google"}});
}
// Six builders use the User endpoint: this one, user_best_level, InviteCode, signinAccountProbe,
// getGameData and friendGiftClaim. They differ only in operation name, offline rule and failure
// flag.
Request UserName() {
  return make("UserName", ep::User, Offline::NoTest);
}
Request user_best_level() {
  return make("user_best_level", ep::User, Offline::Nothing);
}
Request InviteCode() {
  return make("InviteCode", ep::User, Offline::SetFlag, CanvasRule::Main, &keys::InviteCode_failed);
}
Request signinAccountProbe() {
  return make("signinAccountProbe", ep::User, Offline::ShowMessage);
}
Request UpdateProfileBtn(std::string_view displayName) {
  return withBody(make("UpdateProfileBtn", ep::SetProfile, Offline::ShowMessage),
                  {{"display_name", text(displayName)}});
}
// The document travels as a text inside the JSON body, so its quotes are escaped: {"a":1} is sent
// as {"data":"{\"a\":1}"}.
Request setGameData(std::string_view documentText) {
  return withBody(
      make("setGameData", ep::Synchronize, Offline::SetFlag, CanvasRule::Main, &keys::SendGameData_faild),
      {{"data", text(documentText)}});
}
Request getGameData() {
  return make("getGameData", ep::User, Offline::SetFlag, CanvasRule::Main, &keys::TakeGameData_faild);
}
Request FriendList() {
  return make("FriendList", ep::Friends, Offline::ShowMessage, CanvasRule::MainIfCanvas);
}
Request AddFriend(std::string_view inviteCode) {
  return withBody(make("AddFriend", ep::AddFriend, Offline::ShowMessage),
                  {{"invite_code", text(inviteCode)}});
}
Request RemoveFriend(std::string_view userId) {
  return withBody(make("RemoveFriend", ep::RemoveFriend, Offline::ShowMessage), {{"user_id", text(userId)}});
}
Request friendGiftClaim() {
  return make("friendGiftClaim", ep::User, Offline::ShowMessage);
}
Request Profile(std::string_view userId) {
  Request r = make("Profile", ep::PublicProfile, Offline::ShowMessage, CanvasRule::SceneAwareIfCanvas);
  // The id goes on the request's own copy of the path; endpoint.path stays without it.
  r.path += userId;
  return r;
}
Request turnomentstatus() {
  return make("turnomentstatus", ep::TournamentStatus, Offline::Nothing);
}
Request GetTournomentLeaderbord() {
  return make("GetTournomentLeaderbord", ep::Leaderboard, Offline::ShowMessage, CanvasRule::SceneAware);
}
Request GetTournomentFriendLeaderbord() {
  return make("GetTournomentFriendLeaderbord", ep::FriendsLeaderboard, Offline::ShowMessage,
              CanvasRule::SceneAware);
}
// The slash is replaced before the body is built, so the body already holds the final text, such
// as {"score":"12.5"}, when the request is marked Signed.
Request SetTournomentScore(std::string_view score) {
  Request r = withBody(make("SetTournomentScore", ep::SetScore, Offline::ShowMessage, CanvasRule::SceneAware),
                       {{"score", convertToEnglishDigits(text(score))}});
  r.headers = Headers::Signed;
  return r;
}
Request TurnomentGiftStatus() {
  return make("TurnomentGiftStatus", ep::TournamentPrize, Offline::Nothing);
}
Request Setprizeconsume() {
  return withLiteralBody(make("Setprizeconsume", ep::ConsumeTournamentPrize, Offline::NoTest), "{}");
}
Request CupStatus() {
  return make("CupStatus", ep::CupStatus, Offline::NoTest);
}
Request CupButtonStatus() {
  return make("CupButtonStatus", ep::PhoneStatus, Offline::NoTest);
}
Request CupText() {
  return make("CupText", ep::CupText, Offline::NoTest);
}
Request CupLeaderboard() {
  return make("CupLeaderboard", ep::CupLeaderboard, Offline::ShowMessage, CanvasRule::SceneAware);
}
// Unlike the tournament score, this is sent without asking for the internet first, and its
// messages go to the main canvas whichever scene shows.
Request SetCupScore(std::string_view score) {
  Request r = withBody(make("SetCupScore", ep::SetCupScore, Offline::NoTest),
                       {{"score", convertToEnglishDigits(text(score))}});
  r.headers = Headers::Signed;
  return r;
}
Request CupPrize() {
  return make("CupPrize", ep::CupPrize, Offline::Nothing);
}
Request Cupprizeconsume() {
  return withLiteralBody(make("Cupprizeconsume", ep::ConsumeCupPrize, Offline::NoTest), "{}");
}
Request SetPhoneNumber(std::string_view number) {
  return withBody(make("SetPhoneNumber", ep::RegisterPhone, Offline::NoTest), {{"number", text(number)}});
}
Request VerifyPhoneNumber(std::string_view code) {
  return withBody(make("VerifyPhoneNumber", ep::VerifyPhone, Offline::NoTest), {{"code", text(code)}});
}
Request CurrentTime() {
  return make("CurrentTime", ep::ServerTime, Offline::ShowMessage);
}
Request GetNews() {
  return make("GetNews", ep::News, Offline::Nothing);
}
Request Challenge() {
  return make("Challenge", ep::Challenges, Offline::Nothing);
}
Request GiftGmail() {
  return make("GiftGmail", ep::AccountLinkGift, Offline::ShowMessage, CanvasRule::MainIfCanvas);
}
Request Gift_request(std::string_view code) {
  return withBody(make("Gift_request", ep::ConsumeGiftCode, Offline::ShowMessage, CanvasRule::SceneAware),
                  {{"code", text(code)}});
}
Request Gift_unconsume(std::string_view code) {
  return withBody(make("Gift_unconsume", ep::UnconsumeGiftCode, Offline::NoTest), {{"code", text(code)}});
}
}  // namespace requests

}  // namespace vandrel::game::net
