#pragma once
// What every endpoint handler works with: the store, the settings, the clock, and the bearer
// rule (an empty, unknown or revoked token is "no account": 401 on per-player endpoints).

#include <optional>

#include "server/config.hpp"
#include "server/http/router.hpp"
#include "server/store/repository.hpp"

namespace vandrel::server {

struct EndpointContext {
  Repository& store;
  const ServerConfig& config;

  std::int64_t now() const;
  std::optional<AccountId> authenticate(const HttpRequest& request) const;
};

void addAccountEndpoints(Router& router, const EndpointContext& context);
void addProgressEndpoints(Router& router, const EndpointContext& context);

}  // namespace vandrel::server
