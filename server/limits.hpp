#pragma once
// Limits of the transport that every listener applies. Every field has its row in the option
// table (server/ops/options.cpp), so it can be set from a configuration file, the environment or
// a flag, and docs/server.md lists it with its default.

#include <chrono>
#include <cstddef>

namespace vandrel::server {

struct ServerLimits {
  std::size_t maxHeaderBytes = 8 * 1024;  // 431 past it
  std::chrono::milliseconds handshakeTimeout{10'000};
  std::chrono::milliseconds writeTimeout{30'000};
  // How long a stop waits for the requests being answered.
  std::chrono::milliseconds stopGrace{5'000};
};

}  // namespace vandrel::server
