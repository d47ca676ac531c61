#pragma once
// What the tournament and the cup answer alike: the same rules on their own windows, boards and
// prizes. The member types are the client's (integers for ranks, scores and times; is_open as 1/0,
// since a JSON true reads as closed).

#include "protocol/endpoints.hpp"
#include "server/endpoints/context.hpp"

namespace vandrel::server {

Reply competitionStatus(const EndpointContext& context, CompetitionKind kind);
// The board; the tournament's also carries its start and finish times.
Reply competitionBoard(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request,
                       bool withTimes);
Reply competitionScore(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request);
Reply competitionPrize(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request);
Reply competitionPrizeConsume(const EndpointContext& context, CompetitionKind kind,
                              const HttpRequest& request);

nlohmann::ordered_json boardRowJson(const BoardRow& row);

// Registers a path of the table the game's client sends from.
void addRoute(Router& router, const protocol::Endpoint& endpoint, RouteHandler handler);

}  // namespace vandrel::server
