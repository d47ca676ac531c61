#pragma once
// The tournament (leaderboard/...), the cup (leaderboard/scope/...) and the cup's phone
// verification (user/phone/...).

#include "server/endpoints/context.hpp"

namespace vandrel::server {

void addTournamentEndpoints(Router& router, const EndpointContext& context);
void addCupEndpoints(Router& router, const EndpointContext& context);
void addPhoneEndpoints(Router& router, const EndpointContext& context);

}  // namespace vandrel::server
