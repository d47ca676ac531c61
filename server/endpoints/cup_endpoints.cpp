// The cup: GET leaderboard/scope/status, GET user/phone/register/status (the cup button),
// GET leaderboard/scope/text, GET leaderboard/scope, POST leaderboard/scope/set-score,
// GET leaderboard/scope/prize, POST leaderboard/scope/prize/consume.

#include "server/endpoints/competition_answers.hpp"
#include "server/endpoints/competition_endpoints.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;
constexpr auto kCup = CompetitionKind::cup;

// Whether the programme is offered, not whether this player registered: the client keeps its own
// registration and needs the button to register at all. `data` is an object here.
Reply buttonStatus(const EndpointContext& context) {
  return Reply{200, Json{{"is_open", context.config.competition.cupOffered ? 1 : 0}}, {}};
}

// The caption of the running cup, else of the next one; "" when none is planned.
Reply caption(const EndpointContext& context) {
  auto now = context.now();
  auto cup = context.store.runningCompetition(kCup, now);
  if (!cup) cup = context.store.nextCompetition(kCup, now);
  return Reply{200, Json{{"text", cup ? cup->caption : std::string()}}, {}};
}

}  // namespace

void addCupEndpoints(Router& router, const EndpointContext& context) {
  const EndpointContext* c = &context;
  addRoute(router, protocol::endpoint::CupStatus,
           [c](const RouteRequest&) { return competitionStatus(*c, kCup); });
  addRoute(router, protocol::endpoint::PhoneStatus, [c](const RouteRequest&) { return buttonStatus(*c); });
  addRoute(router, protocol::endpoint::CupText, [c](const RouteRequest&) { return caption(*c); });
  addRoute(router, protocol::endpoint::CupLeaderboard,
           [c](const RouteRequest& r) { return competitionBoard(*c, kCup, r.http, false); });
  addRoute(router, protocol::endpoint::SetCupScore,
           [c](const RouteRequest& r) { return competitionScore(*c, kCup, r.http); });
  addRoute(router, protocol::endpoint::CupPrize,
           [c](const RouteRequest& r) { return competitionPrize(*c, kCup, r.http); });
  addRoute(router, protocol::endpoint::ConsumeCupPrize,
           [c](const RouteRequest& r) { return competitionPrizeConsume(*c, kCup, r.http); });
}

}  // namespace vandrel::server
