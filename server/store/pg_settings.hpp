#pragma once
// How long the server waits for PostgreSQL. A database that stops answering (paused, cut off by
// the network) would otherwise hold the calling thread for as long as it lasts; past these
// bounds the call fails as StorageError (503, try again later) and its connection is dropped.

#include <chrono>

namespace vandrel::server {

struct PgTimeouts {
  // Establishing a connection, login included (libpq counts whole seconds, at least 2).
  std::chrono::seconds connect{5};
  // One statement's round trip, waited for by the server and also set as the session's
  // statement_timeout so the database gives up on it too.
  std::chrono::milliseconds statement{5'000};
  // TCP keepalives on idle connections, so a vanished host is noticed without a request.
  std::chrono::seconds keepaliveIdle{30};
  std::chrono::seconds keepaliveInterval{10};
  int keepaliveCount = 3;
};

}  // namespace vandrel::server
