// The social group's assembly, and the two services beside the API prefix: the local identity
// provider (POST /identity/token, GET /identity/keys) and the banner metadata (GET /meta/read).

#include "server/endpoints/social_endpoints.hpp"

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "server/auth/rate_limit.hpp"
#include "server/identity/id_tokens.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Invalid UTF-8 in a string is written as the replacement character. With the default handler dump
// would throw, and bannerMetadata echoes the caller's raw gameKey, which can hold any bytes.
HttpResponse plain(int status, Json body) {
  return HttpResponse{status, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// The status is repeated in the body, so a 404 reads {"code":404,"message":"..."}.
HttpResponse refusal(int status, const std::string& message) {
  Json body;
  body["code"] = status;
  body["message"] = message;
  return plain(status, std::move(body));
}

// rfind with position 0 is a prefix test. The last form is an IPv4 loopback address as an IPv6
// socket reports it, such as ::ffff:127.0.0.1.
bool isLoopback(const std::string& peer) {
  return peer == "::1" || peer.rfind("127.", 0) == 0 || peer.rfind("::ffff:127.", 0) == 0;
}

// A rough shape check, not a full address grammar: "a@b" passes, while "@b" and "a@" fail because
// one side of the first @ is empty.
bool plausibleEmail(const std::string& email) {
  auto at = email.find('@');
  if (email.size() > 254 || at == std::string::npos || at == 0 || at + 1 >= email.size()) return false;
  // The unsigned type matters: where char is signed, bytes of non-ASCII letters would be negative
  // and count as control characters.
  for (unsigned char c : email)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

// One query parameter, undecoded (game keys are plain words).
std::optional<std::string> queryParameter(std::string_view target, std::string_view name) {
  auto question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(question + 1);
  // Takes one pair per turn and returns the first match. For "/meta/read?x=1&gameKey=abc" the
  // first turn skips "x=1" and the second returns "abc". A name without "=" gives an empty string,
  // so the caller can tell it from a parameter that is absent.
  while (!query.empty()) {
    auto amp = query.find('&');
    auto pair = query.substr(0, amp);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return std::string(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return std::nullopt;
}

}  // namespace

// The limiter reads the same hourly setting as auth/login but counts under a name of its own.
SideServices::SideServices(const EndpointContext& context, std::shared_ptr<LocalIdentityProvider> identity)
    : context_(context),
      identity_(std::move(identity)),
      issued_(std::make_unique<RateLimit>(context.store, "identity tokens",
                                          context.config.social.signInsPerHourPerAddress, 3600)) {}

// Defined here because the header only declares RateLimit, and destroying the unique_ptr needs the
// complete type.
SideServices::~SideServices() = default;

bool SideServices::handles(std::string_view path) const {
  if (path == "/meta/read") return true;
  return identity_ && (path == "/identity/token" || path == "/identity/keys");
}

// The game server calls this after handles() has said yes and dereferences the result unchecked. A
// path added to handles() therefore needs a branch here too, or the answer stays empty.
std::optional<HttpResponse> SideServices::dispatch(const HttpRequest& request) const {
  std::string_view target = request.target;
  std::string_view path = target.substr(0, target.find('?'));
  if (!handles(path)) return std::nullopt;
  std::optional<HttpResponse> answer;
  if (path == "/identity/token")
    answer = request.method == "POST" ? issueIdToken(request) : refusal(405, "method not allowed");
  else if (path == "/identity/keys")
    answer =
        request.method == "GET"
            ? plain(200, Json{{"keys", Json::array({Json{{"kid", identity_->publicKey().kid},
                                                         {"alg", identity_->publicKey().alg},
                                                         {"pem", identity_->publicKey().publicKeyPem}}})}})
            : refusal(405, "method not allowed");
  else if (path == "/meta/read")
    answer = request.method == "GET" ? bannerMetadata(request) : refusal(405, "method not allowed");
  return answer;
}

// The desktop stand-in for the phone's account sign-in: anyone who can reach it signs in as any
// address, so it serves loopback callers only unless the setting opens it.
HttpResponse SideServices::issueIdToken(const HttpRequest& request) const {
  if (!context_.config.social.localIdentityForAnyAddress && !isLoopback(request.peer))
    return refusal(403, "the local identity provider serves this machine only");
  // Counted after the loopback check, so callers refused with 403 use up none of the allowance.
  if (!issued_->allow(request.limitKey(), context_.now()))
    return refusal(429, "too many ID tokens from this address");
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  // A body that failed to parse is not an object either, so this one test covers malformed JSON as
  // well.
  if (!body.is_object() || !body.contains("email") || !body["email"].is_string())
    return refusal(400, "the body must be {\"email\": text}");
  std::string email = body["email"];
  if (!plausibleEmail(email)) return refusal(400, "not an e-mail address");
  std::string token = identity_->issue(email, context_.now());
  // An empty token is how issue() reports that signing failed.
  if (token.empty()) return refusal(503, "could not sign the ID token");
  Json answer;
  answer["id_token"] = token;
  return plain(200, std::move(answer));
}

// The client reads the HTTP status (200 parses) and then data[1].data; no code member is read.
HttpResponse SideServices::bannerMetadata(const HttpRequest& request) const {
  auto gameKey = queryParameter(request.target, "gameKey");
  if (!gameKey || gameKey->empty()) return refusal(400, "gameKey is required");
  // The layer used when the request has no such header; a header that is present but not an
  // integer is refused rather than replaced by this value.
  std::int64_t layer = 3;
  if (const auto* header = request.header("layer")) {
    auto parsed = base::parseInteger(*header);
    if (!parsed) return refusal(400, "layer must be a number");
    layer = *parsed;
  }
  // Declared outside the try so that the code below can tell "no such banner" (404) from a failed
  // lookup, which has already returned 503 with its detail kept to the log.
  std::optional<BannerMetadata> banner;
  try {
    banner = context_.store.social().bannerMetadata(*gameKey, layer);
  } catch (const StorageError& e) {
    base::logError("server", std::string("/meta/read: ") + e.what());
    return refusal(503, "temporarily unavailable");
  }
  if (!banner) return refusal(404, "no metadata for this game key and layer");
  Json head;
  head["gameKey"] = *gameKey;
  head["layer"] = layer;
  Json values;
  values["adbannervandrel"] = banner->bannerOn;  // a JSON boolean: a number ends the client's handler
  values["adbannervandrelimage"] = banner->imageUrl;
  values["adbannervandrel3d"] = banner->image3dUrl;
  values["adbannervandrellink"] = banner->linkUrl;
  Json body;
  body["code"] = 200;
  // The key and layer sit in data[0] and the banner's values under data[1].data, so the order of
  // the two elements is part of the contract.
  body["data"] = Json::array({head, Json{{"data", values}}});
  return plain(200, std::move(body));
}

// A returned string means that setup failed, and GameServer::start then gives up. Otherwise the
// caller owns the SideServices, which share the identity provider and keep a reference to the
// context.
std::variant<std::unique_ptr<SideServices>, std::string> addSocialEndpoints(Router& router,
                                                                            const EndpointContext& context) {
  const auto& settings = context.config.social;
  std::shared_ptr<LocalIdentityProvider> provider;
  if (settings.localIdentityProvider) {
    // Opened before addSignInEndpoints, which reads the provider's key set file from the same data
    // folder when no other key set is configured.
    auto identity =
        LocalIdentityProvider::open(context.config.dataDir, settings.localIssuer, settings.webClientId);
    if (auto* message = std::get_if<std::string>(&identity)) return *message;
    provider = std::move(std::get<std::unique_ptr<LocalIdentityProvider>>(identity));
  }
  if (!provider && settings.idTokenKeySet.empty()) {
    // No provider and no key set: no ID token can be checked, so none is taken.
    router.add("POST", "auth/login", [](const RouteRequest&) {
      return failure(401, "sign-in is not configured on this server (no identity provider)");
    });
  } else if (auto message = addSignInEndpoints(router, context)) {
    return *message;
  }
  addFriendEndpoints(router, context);
  addMiscEndpoints(router, context);
  addGiftEndpoints(router, context);
  // The provider may be null here; handles() then leaves out the two identity paths.
  return std::make_unique<SideServices>(context, std::move(provider));
}

}  // namespace vandrel::server
