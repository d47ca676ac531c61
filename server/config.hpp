#pragma once
// Everything a game server instance is started with.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/competition/competition_settings.hpp"
#include "server/limits.hpp"
#include "server/ops/server_log.hpp"
#include "server/progress/document_rules.hpp"
#include "server/social_settings.hpp"
#include "server/store/pg_settings.hpp"
#include "server/store/repository.hpp"

namespace vandrel::server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: a free port
  std::filesystem::path dataDir;
  // A PostgreSQL URI that several server processes may share; empty: server.db in dataDir.
  std::string database;
  int ioThreads = 2;
  // The routes run here, off the io threads; a worker waiting for the database holds only itself.
  int workerThreads = 16;
  std::chrono::milliseconds idleTimeout{30'000};
  std::size_t maxBodyBytes = 256 * 1024;
  // What a refused request may still send before its connection closes (https_server.hpp).
  std::size_t refusalDrainBytes = 4 * 1024 * 1024;
  std::chrono::milliseconds refusalDrainTime{2'000};
  // Open connections in all and per address; at a cap the oldest idle one makes room.
  std::size_t maxConnections = 10'000;
  std::size_t maxConnectionsPerAddress = 256;
  // Per-address limits (connections, registrations, sign-ins, ID tokens, text messages) count an
  // IPv6 address by this many leading bits.
  int ipv6PrefixBits = 64;
  // Every game-server endpoint answers 503 before touching storage.
  bool maintenance = false;
  // Serves GET bench/hello (a fixed answer, no storage) for the load benchmark's baseline.
  bool benchHello = false;
  // A fresh data folder gets a running tournament, cup, news, challenge period and gift code.
  bool seedFreshDataFolder = true;
  // How long a request waits for the database's write lock before it answers 503.
  std::chrono::milliseconds storageBusyTimeout{5'000};
  // PostgreSQL: connection and statement time-outs, keepalives (a call past them answers 503).
  PgTimeouts postgresql;
  int registrationsPerHourPerAddress = 10;  // 0: no limit
  // A bearer token lapses this long after its last use (the use renews it; 0: never). A lapsed
  // token answers 401 as a revoked one does.
  std::int64_t tokenLifetimeSeconds = 180 * 86400;
  // Progress uploads per account per minute; past it 503, which the client retries later with
  // its upload still pending (0: no limit).
  int uploadsPerMinutePerAccount = 30;
  DocumentLimits documents;
  HistoryPolicy history;
  // Transport limits and time-outs beside the ones above; new limits join this struct.
  ServerLimits limits;

  // The operator's own certificate chain and key (PEM); empty: the data folder's local CA.
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsKey;
  // Plain HTTP behind a TLS proxy: requests from these addresses (or CIDR ranges) give the
  // client's address in X-Forwarded-For or Forwarded; everyone else's such headers are ignored.
  bool behindProxy = false;
  std::vector<std::string> trustedProxies;
  // /healthz, /readyz and /metrics on a listener of their own (plain HTTP) when a port is set;
  // otherwise on the main one.
  std::string metricsHost = "127.0.0.1";
  std::optional<std::uint16_t> metricsPort;
  // The standalone server's own log (queued, text or JSON); without it the platform log.
  std::optional<LogSettings> log;

  // The server's clock in Unix seconds; tests may move it.
  std::function<std::int64_t()> clock;

  // Tournaments, cup, phone
  CompetitionSettings competition;
  // Friends, gifts, news, challenges, sign-in
  SocialSettings social;
};

}  // namespace vandrel::server
