// GET ext/timestamp (the server's clock), GET news, GET challenges, GET gift/gmail/get (the
// account-link gift). The first three are public: they answer without a valid token.

#include "server/endpoints/social_endpoints.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

Reply timestamp(const EndpointContext& context) {
  Json answer;
  answer["timestamp"] = context.now();
  return Reply{200, Json::array({answer}), {}};
}

// Newest last: the client keeps the last element and compares its id as a decimal integer.
Reply news(const EndpointContext& context) {
  Json list = Json::array();
  for (const auto& item : context.store.social().news(context.now(), context.config.social.newsItemsListed)) {
    Json entry;
    entry["id"] = item.id;
    entry["title"] = item.title;
    entry["body"] = item.body;
    entry["link"] = item.link;
    list.push_back(std::move(entry));
  }
  return Reply{200, std::move(list), {}};
}

Json reward(std::int64_t balls, std::int64_t tricks) {
  Json out;
  out["balls"] = balls;
  out["tricks"] = tricks;
  return out;
}

// The running period, else the last finished one (the device then ends it itself), else 404.
Reply challenge(const EndpointContext& context) {
  auto period = context.store.social().currentChallenge(context.now());
  if (!period) return failure(404, "no challenge period yet");
  Json answer;
  answer["id"] = period->id;
  answer["order"] = period->order;
  answer["finish_at"] = period->finishAt;
  answer["max_score"] = period->maxScore;
  answer["points"] = {
      {"easy", period->pointsEasy}, {"medium", period->pointsMedium}, {"hard", period->pointsHard}};
  Json rewards;
  rewards["gold"] = reward(period->goldBalls, period->goldTricks);
  rewards["silver"] = reward(period->silverBalls, period->silverTricks);
  rewards["bronze"] = reward(period->bronzeBalls, period->bronzeTricks);
  answer["rewards"] = std::move(rewards);
  return Reply{200, Json::array({answer}), {}};
}

// A guest gets 200 with an empty code: the client then shows its "sign in for a gift" prompt.
Reply linkGift(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  auto gift = context.store.social().linkGift(*id);
  Json answer;
  answer["code"] = gift.code;
  answer["is_used_by_both"] = gift.redeemed;
  return Reply{200, Json::array({answer}), {}};
}

}  // namespace

void addMiscEndpoints(Router& router, const EndpointContext& context) {
  // The clock needs no storage: it answers on the io thread even while the database stalls.
  router.addQuick("GET", "ext/timestamp", [&context](const RouteRequest&) { return timestamp(context); });
  router.add("GET", "news", [&context](const RouteRequest&) { return news(context); });
  router.add("GET", "challenges", [&context](const RouteRequest&) { return challenge(context); });
  router.add("GET", "gift/gmail/get",
             [&context](const RouteRequest& r) { return linkGift(context, r.http); });
}

}  // namespace vandrel::server
