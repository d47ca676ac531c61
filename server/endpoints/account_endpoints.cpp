// POST auth/register (a guest account), GET user (the account object), POST user/profile (the
// display name).

#include <memory>

#include "base/log.hpp"
#include "server/accounts/display_name.hpp"
#include "server/auth/rate_limit.hpp"
#include "server/auth/tokens.hpp"
#include "server/endpoints/context.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Absent text becomes a JSON null, so the member is still present in the answer.
Json nullable(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// No headers and no body are required: the client sends neither.
Reply registerGuest(const EndpointContext& context, RateLimit& limit, const HttpRequest& request) {
  // One clock reading serves the rate limit, the creation time and the token's expiry.
  auto now = context.now();
  // This runs before a token or an account is made, so a refused registration creates nothing.
  if (!limit.allow(request.limitKey(), now)) return failure(429, "too many registrations from this address");
  std::string token = newBearerToken();
  // The store gets the token's SHA-256, not the token itself. The plain text goes out in the
  // answer below, and later requests are matched by hashing what they send, so both sides must use
  // the same hash.
  NewGuest guest{sha256(token), sha256Hex(request.peer), now, [] { return newInviteCode(); }, std::nullopt};
  // With the default lifetime the token expires 15,552,000 seconds (180 days) after now; with 0 no
  // expiry is set here.
  if (context.config.tokenLifetimeSeconds > 0)
    guest.tokenExpiresAt = now + context.config.tokenLifetimeSeconds;
  context.store.createGuest(guest);
  Json answer;
  answer["token"] = token;
  return Reply{201, Json::array({answer}), {}};
}

Reply accountObject(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  // A 401 here makes the client wipe its best level and register again: worth a line each.
  if (!id) {
    base::logWarning("server", "GET user without a valid token from " + request.peer);
    return failure(401, "no valid token");
  }
  auto account = context.store.account(*id, context.now());
  // A valid token whose account is missing is a storage failure, not a 401, since a 401 would make
  // the client wipe its best level and register again.
  if (!account) throw StorageError("the token's account " + std::to_string(*id) + " is gone");
  Json profile;
  profile["display_name"] = nullable(account->displayName);
  profile["invite_code"] = account->inviteCode;
  // The progress document goes out as one JSON string holding its text, not as a nested object.
  profile["data"] = nullable(account->progressDocument);
  Json answer;
  answer["id"] = account->id;
  answer["username"] = account->username;
  // An empty address is sent as null, just as a missing one is.
  answer["email"] = account->email && !account->email->empty() ? Json(*account->email) : Json(nullptr);
  answer["profile"] = std::move(profile);
  return Reply{200, Json::array({answer}), {}};
}

Reply changeDisplayName(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  // The tests run left to right, so body["display_name"] is reached only on an object that has the
  // member.
  if (body.is_discarded() || !body.is_object() || !body.contains("display_name") ||
      !body["display_name"].is_string())
    return failure(400, "the body must be {\"display_name\": text}");
  // The normalised form is both stored and sent back, so the client can show the name as the
  // server keeps it.
  auto name = normaliseDisplayName(body["display_name"].get<std::string>());
  if (!name) return failure(400, "a display name is 1 to 16 letters, digits and spaces");
  context.store.setDisplayName(*id, *name);
  Json answer;
  answer["display_name"] = *name;
  return Reply{200, Json::array({answer}), {}};
}

// Ends the calling token only; the account's other devices stay signed in.
Reply logOut(const EndpointContext& context, const HttpRequest& request) {
  // The token itself is needed here, not its account, so this reads the header directly and hashes
  // it as authenticate does. A missing token and one the store does not revoke get the same 401.
  auto token = bearerToken(request.header("authorization"));
  if (!token || !context.store.revokeToken(sha256(*token), context.now()))
    return failure(401, "no valid token");
  return Reply{200, Json::array(), {}};
}

}  // namespace

// The handlers keep a reference to context, so it must outlive the router. The limiter is created
// here but shared with its handler, which keeps it alive after this function returns; its window
// is 3600 seconds.
void addAccountEndpoints(Router& router, const EndpointContext& context) {
  auto limit = std::make_shared<RateLimit>(context.store, "registrations",
                                           context.config.registrationsPerHourPerAddress, 3600);
  router.add("POST", "auth/register",
             [&context, limit](const RouteRequest& r) { return registerGuest(context, *limit, r.http); });
  router.add("POST", "auth/logout", [&context](const RouteRequest& r) { return logOut(context, r.http); });
  router.add("GET", "user", [&context](const RouteRequest& r) { return accountObject(context, r.http); });
  router.add("POST", "user/profile",
             [&context](const RouteRequest& r) { return changeDisplayName(context, r.http); });
}

}  // namespace vandrel::server
