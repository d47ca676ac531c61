/*
 * Gives the handlers one clock and one token check: authenticate passes now() to the store, so a
 * clock set in the config also governs when tokens lapse.
 */
#include "server/endpoints/context.hpp"

#include <ctime>

#include "server/auth/tokens.hpp"

namespace vandrel::server {

std::int64_t EndpointContext::now() const {
  return config.clock ? config.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

std::optional<AccountId> EndpointContext::authenticate(const HttpRequest& request) const {
  auto token = bearerToken(request.header("authorization"));
  if (!token) return std::nullopt;
  return store.accountForToken(sha256(*token), now(), config.tokenLifetimeSeconds);
}

}  // namespace vandrel::server
