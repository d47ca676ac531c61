// POST auth/login: a sign-in provider's ID token for this server's bearer token. The first
// sign-in of a subject links the calling guest in place (same id, friends, invite code); a later
// one hands out the linked account.

#include <memory>

#include "base/log.hpp"
#include "server/auth/rate_limit.hpp"
#include "server/auth/tokens.hpp"
#include "server/endpoints/social_endpoints.hpp"
#include "server/identity/id_tokens.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Longer than any ID token the check lets through lives (IdTokenRules::maxLifetimeSeconds plus
// the leeway).
constexpr std::int64_t kIdTokenMemorySeconds = 2 * 3600 + 120;

struct SignInState {
  SignInState(Repository& store, IdTokenVerifier v, int perHour)
      : verifier(std::move(v)), perAddress(store, "sign-ins", perHour, 3600) {}
  IdTokenVerifier verifier;
  RateLimit perAddress;
};

// The client hides its loading panel on any code but 503 and stays a guest; 503 would leave it
// half linked, so it is kept for storage failures.
Reply signIn(const EndpointContext& context, SignInState& state, const HttpRequest& request) {
  auto now = context.now();
  if (!state.perAddress.allow(request.limitKey(), now))
    return failure(429, "too many sign-ins from this address");
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("token") || !body["token"].is_string())
    return failure(400, "the body must be {\"token\": text, \"provider\": \"google\"}");
  if (body.value("provider", nlohmann::json()) != "google") return failure(400, "unknown provider");
  auto identity = state.verifier.verify(body["token"].get<std::string>(), now);
  if (auto* reason = std::get_if<std::string>(&identity)) {
    base::logWarning("server", "sign-in refused from " + request.peer + ": " + *reason);
    return failure(401, "the ID token is not valid: " + *reason);
  }
  const auto& verified = std::get<VerifiedIdentity>(identity);
  if (verified.email.empty()) return failure(401, "the ID token names no verified e-mail address");
  // Each ID token is exchanged once: its hash is remembered for as long as any ID token lives.
  if (!context.store.countEvent("id-token-used", sha256Hex(body["token"].get<std::string>()), 1,
                                kIdTokenMemorySeconds, now))
    return failure(401, "the ID token is not valid: already used");

  std::string token = newBearerToken();
  SignInRequest change;
  change.caller = context.authenticate(request);
  change.provider = "google";
  change.subject = verified.subject;
  change.email = verified.email;
  change.tokenHash = sha256(token);
  change.createdFrom = sha256Hex(request.peer);
  change.now = now;
  change.nextInviteCode = [] { return newInviteCode(); };
  change.nextGiftCode = [] { return "LINK-" + newInviteCode(6); };
  if (context.config.tokenLifetimeSeconds > 0)
    change.tokenExpiresAt = now + context.config.tokenLifetimeSeconds;
  auto result = context.store.social().signIn(change);
  base::logInfo("server", "account " + std::to_string(result.account) + " signed in" +
                              (result.linkedCaller ? " (guest linked)"
                               : result.firstTime  ? ""
                                                   : " (existing)"));
  Json answer;
  answer["token"] = token;
  answer["is_first_time"] = result.firstTime;  // a JSON boolean: the text "false" means "new" to the client
  return Reply{200, Json::array({answer}), {}};
}

}  // namespace

WrongCodeLimit wrongCodeLimit(const EndpointContext& context, AccountId account, const HttpRequest& request,
                              std::string scope, int perAccount) {
  const auto& social = context.config.social;
  return WrongCodeLimit{std::move(scope),
                        {{std::to_string(account), perAccount},
                         {"address " + request.limitKey(), social.wrongCodesPerHourPerAddress}},
                        3600};
}

std::optional<std::string> bearerHash(const HttpRequest& request) {
  auto token = bearerToken(request.header("authorization"));
  if (!token) return std::nullopt;
  return sha256(*token);
}

std::optional<std::string> addSignInEndpoints(Router& router, const EndpointContext& context) {
  const auto& settings = context.config.social;
  auto keySet = settings.idTokenKeySet.empty() ? LocalIdentityProvider::keySetFile(context.config.dataDir)
                                               : settings.idTokenKeySet;
  auto verifier = IdTokenVerifier::load(
      keySet, IdTokenRules{settings.acceptedIssuers, settings.webClientId, /*leewaySeconds=*/60});
  if (auto* message = std::get_if<std::string>(&verifier)) return *message;
  auto state = std::make_shared<SignInState>(context.store, std::move(std::get<IdTokenVerifier>(verifier)),
                                             settings.signInsPerHourPerAddress);
  router.add("POST", "auth/login",
             [&context, state](const RouteRequest& r) { return signIn(context, *state, r.http); });
  return std::nullopt;
}

}  // namespace vandrel::server
