// GET user/friendship, POST user/friendship/add and /remove, GET user/profile/{id}.
// Friend add and remove answer only the codes the client lists (200, 404, 500, 503): any other
// leaves its loading panel up.

#include <algorithm>
#include <memory>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "server/auth/rate_limit.hpp"
#include "server/endpoints/social_endpoints.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Keeps a value within the non-negative range of a signed 16-bit integer: -5 becomes 0 and 40000
// becomes 32767.
std::int64_t clamp16(std::int64_t value) {
  return std::clamp<std::int64_t>(value, 0, 32767);
}

// Lets a friend without a display name appear with a null there, with the username beside it.
Json nullable(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// A member of the body as text (the client sends every value as a string).
std::optional<std::string> textMember(const std::string& body, const char* name) {
  // Parsing does not throw here: malformed JSON yields a value that is not an object and ends as
  // "no text", just as a missing member does.
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto it = json.find(name);
  if (it == json.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // A whole number is accepted as well, so 42 and "42" give the same text; fractions, booleans,
  // null and nested values give nothing.
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  return std::nullopt;
}

// Accepts 1 to 18 decimal digits and nothing else, so signs and spaces are refused. The largest
// such number, 999,999,999,999,999,999, still fits a signed 64-bit integer, so the length test
// also rules out overflow.
std::optional<AccountId> accountIdOf(const std::string& text) {
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  auto n = base::parseInteger(text);
  if (!n) return std::nullopt;
  return static_cast<AccountId>(*n);
}

Reply friendList(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  Json list = Json::array();
  // Friends are listed in the order the store returns them; a player without friends gets an empty
  // array with 200.
  for (const auto& row : context.store.social().friends(*id)) {
    Json item;
    item["id"] = row.id;
    item["username"] = row.username;
    item["display_name"] = nullable(row.displayName);
    item["best_level"] = clamp16(row.bestLevel);
    item["balls"] = clamp16(row.giftBalls);
    item["is_received"] = row.giftReceived;  // a JSON boolean; null would read as "taken"
    item["avatar"] = row.avatar;
    list.push_back(std::move(item));
  }
  return Reply{200, std::move(list), {}};
}

Reply addFriend(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  auto code = textMember(request.body, "invite_code");
  if (!code) return failure(404, "the body must be {\"invite_code\": text}");
  const auto& s = context.config.social;
  // The values are matched to the policy's fields by position, so their order here must follow the
  // struct's.
  FriendPolicy policy{s.friendGiftBalls, s.giftedFriendshipsPerAccount, s.maxFriends, s.friendAddsPerDay};
  // The limit on wrong codes is not tested here but handed to the store with the add, which
  // reports it as the outcome tooManyWrongCodes.
  auto wrong = wrongCodeLimit(context, *id, request, "wrong invite codes", s.wrongInviteCodesPerHour);
  // The outcomes are folded into the few statuses the client handles: 404 when the code cannot be
  // used, 500 when the friendship already exists or a limit is reached. A new outcome needs a case
  // here with one of those statuses.
  switch (context.store.social().addFriend(*id, *code, policy, context.now(), wrong)) {
    case AddFriendOutcome::added:
    case AddFriendOutcome::reactivated:
      return Reply{200, Json::array(), {}};
    case AddFriendOutcome::unknownCode:
      return failure(404, "no player has this invite code");
    case AddFriendOutcome::tooManyWrongCodes:
      return failure(404, "too many wrong invite codes; try later");
    case AddFriendOutcome::ownCode:
      return failure(404, "this is the player's own invite code");
    case AddFriendOutcome::alreadyFriends:
      return failure(500, "already friends");
    case AddFriendOutcome::limitReached:
      return failure(500, "too many friends or friend requests today");
  }
  // Reached only by an outcome without a case above; 503 is still a status the client lists for
  // this call.
  return failure(503, "unexpected outcome");
}

// 200 also when there was nothing to end: any refusal code would leave the client's panel up.
Reply removeFriend(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  auto text = textMember(request.body, "user_id");
  // A missing or malformed id leaves friendId empty: the store is not called and the answer is the
  // same 200.
  auto friendId = text ? accountIdOf(*text) : std::nullopt;
  if (friendId) context.store.social().removeFriend(*id, *friendId, context.now());
  return Reply{200, Json::array(), {}};
}

// Public data only: never e-mail, phone, document or invite code.
Reply profile(const EndpointContext& context, RateLimit& lookups, const RouteRequest& route) {
  auto id = context.authenticate(route.http);
  if (!id) return failure(401, "no valid token");
  // Ids are sequential: walking them is slowed down.
  if (!lookups.allow(std::to_string(*id), context.now())) return failure(429, "too many profile lookups");
  // An id that is not a plain number, such as "abc", skips the store and gets the same 404 as an
  // unknown player.
  auto wanted = accountIdOf(route.params.at("id"));
  auto found = wanted ? context.store.social().publicProfile(*wanted) : std::nullopt;
  if (!found) return failure(404, "no such player");
  Json stats;
  stats["BestLevel"] = found->bestLevel;
  stats["ZelvoMedal"] = found->medalZelvo;
  stats["BrantokMedal"] = found->medalBrantok;
  stats["TrickyKick"] = found->medalTricky;
  stats["GoalerRageMedal"] = found->medalGoalerRage;
  double score = found->challengeScore;
  // A score without a fraction is sent as an integer, since the JSON library would write the
  // double 1500 as 1500.0; 1500.5 keeps its fraction.
  if (score == static_cast<double>(static_cast<std::int64_t>(score)))
    stats["ChallengeCurrentScore"] = static_cast<std::int64_t>(score);
  else
    stats["ChallengeCurrentScore"] = score;
  stats["NumberOfFriends"] = found->friends;
  stats["ChallengGoldRank"] = found->challengeGold;
  stats["ChallengSilverRank"] = found->challengeSilver;
  stats["ChallengBronzeRank"] = found->challengeBronze;
  // Tournament places come from the server's own results (the tournament tables), not the document.
  stats["TourGoldRank"] = found->tourGold;
  stats["TourSilverRank"] = found->tourSilver;
  stats["TourBronzeRank"] = found->tourBronze;
  stats["TourBestRank"] = found->tourBest;
  stats["ActiveAvatar"] = found->activeAvatar;
  Json answer;
  // Unlike the friend list, which sends null, this falls back to the username, so the name is
  // always text.
  answer["display_name"] = found->displayName.value_or(found->username);
  answer["stats"] = std::move(stats);
  return Reply{200, Json::array({answer}), {}};
}

}  // namespace

// The lookup limiter has a 60-second window and is created once for the route, so its requests
// share it; the handler's copy of the pointer keeps it alive. The handlers hold context by
// reference, so it must outlive the router.
void addFriendEndpoints(Router& router, const EndpointContext& context) {
  auto lookups = std::make_shared<RateLimit>(context.store, "profile lookups",
                                             context.config.social.profileLookupsPerMinute, 60);
  router.add("GET", "user/friendship",
             [&context](const RouteRequest& r) { return friendList(context, r.http); });
  router.add("POST", "user/friendship/add",
             [&context](const RouteRequest& r) { return addFriend(context, r.http); });
  router.add("POST", "user/friendship/remove",
             [&context](const RouteRequest& r) { return removeFriend(context, r.http); });
  router.add("GET", "user/profile/{id}",
             [&context, lookups](const RouteRequest& r) { return profile(context, *lookups, r); });
}

}  // namespace vandrel::server
