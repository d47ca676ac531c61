// POST gift/consume (redeem a gift code) and POST gift/unconsume (give it back after the client
// failed to apply it). The client reads the HTTP status here: 200 pays, 404 and 500 show the
// failure panel, anything else leaves its loading panel up; so every refusal is 404.

#include <algorithm>
#include <memory>

#include "base/log.hpp"
#include "server/auth/rate_limit.hpp"
#include "server/endpoints/social_endpoints.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

std::optional<std::string> codeOf(const std::string& body) {
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object() || !json.contains("code") || !json["code"].is_string()) return std::nullopt;
  return json["code"].get<std::string>();
}

Reply consume(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  // Not 401: the client would keep its loading panel up.
  if (!id) return failure(404, "no valid token");
  auto now = context.now();
  std::string key = std::to_string(*id);
  // After too many wrong codes, per account or per address, every code is refused for a while:
  // guessing codes stays slow. Checked and counted with the lookup, in one transaction.
  auto code = codeOf(request.body);
  auto payment = context.store.social().redeemGift(
      *id, code.value_or(""), now,
      wrongCodeLimit(context, *id, request, "wrong gift codes", context.config.social.wrongGiftCodesPerHour));
  if (!payment) return failure(404, "this gift code cannot be redeemed");
  base::logInfo("server", "account " + key + " redeemed a gift code");
  Json answer;
  answer["balls"] = std::clamp<std::int64_t>(payment->balls, 0, 32767);
  answer["tricks"] = std::clamp<std::int64_t>(payment->tricks, 0, 32767);
  return Reply{200, Json::array({answer}), {}};
}

Reply unconsume(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(404, "no valid token");
  auto code = codeOf(request.body);
  if (!code || !context.store.social().releaseGift(*id, *code, context.now(),
                                                   context.config.social.giftReleaseWindowSeconds))
    return failure(404, "nothing to give back");
  // A stream of these from one account means a modified client.
  base::logWarning("server", "account " + std::to_string(*id) + " gave a gift code back");
  return Reply{200, Json::array(), {}};
}

}  // namespace

void addGiftEndpoints(Router& router, const EndpointContext& context) {
  router.add("POST", "gift/consume", [&context](const RouteRequest& r) { return consume(context, r.http); });
  router.add("POST", "gift/unconsume",
             [&context](const RouteRequest& r) { return unconsume(context, r.http); });
}

}  // namespace vandrel::server
