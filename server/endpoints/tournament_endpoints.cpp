// The tournament: GET leaderboard/status, GET leaderboard, GET leaderboard/friends,
// POST leaderboard/set-score, GET leaderboard/prize, POST leaderboard/prize/consume.

#include "server/endpoints/competition_answers.hpp"
#include "server/endpoints/competition_endpoints.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;
constexpr auto kTournament = CompetitionKind::tournament;

// data[0] is the list itself; the caller's own row stays out (it has its own place in GET
// leaderboard), ranks are those of the whole board so each friend row shows its real prize.
Reply friendsBoard(const EndpointContext& context, const HttpRequest& request) {
  auto viewer = context.authenticate(request);
  if (!viewer) return failure(401, "no valid token");
  Json rows = Json::array();
  for (const auto& row : context.store.friendsOnBoard(kTournament, *viewer, context.now()))
    rows.push_back(boardRowJson(row));
  return Reply{200, Json::array({std::move(rows)}), {}};
}

}  // namespace

void addTournamentEndpoints(Router& router, const EndpointContext& context) {
  const EndpointContext* c = &context;
  addRoute(router, protocol::endpoint::TournamentStatus,
           [c](const RouteRequest&) { return competitionStatus(*c, kTournament); });
  addRoute(router, protocol::endpoint::Leaderboard,
           [c](const RouteRequest& r) { return competitionBoard(*c, kTournament, r.http, true); });
  addRoute(router, protocol::endpoint::FriendsLeaderboard,
           [c](const RouteRequest& r) { return friendsBoard(*c, r.http); });
  addRoute(router, protocol::endpoint::SetScore,
           [c](const RouteRequest& r) { return competitionScore(*c, kTournament, r.http); });
  addRoute(router, protocol::endpoint::TournamentPrize,
           [c](const RouteRequest& r) { return competitionPrize(*c, kTournament, r.http); });
  addRoute(router, protocol::endpoint::ConsumeTournamentPrize,
           [c](const RouteRequest& r) { return competitionPrizeConsume(*c, kTournament, r.http); });
}

}  // namespace vandrel::server
