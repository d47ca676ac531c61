#pragma once
// One running game server: the data folder (database, local CA), the endpoints and the HTTPS
// listener. The base URL clients use is https://HOST:PORT/api/v1/.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/config.hpp"

namespace vandrel::server {

class GameServer {
 public:
  // Prepares the data folder and starts listening; the text says what failed.
  static std::variant<std::unique_ptr<GameServer>, std::string> start(ServerConfig config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  std::uint16_t port() const;
  // The health and metrics listener's port, when it has one of its own.
  std::optional<std::uint16_t> metricsPort() const;
  std::string baseUrl() const;
  // The certificate clients trust (the data folder's CA).
  const std::filesystem::path& caCertificate() const;
  Repository& store();
  // Reads the operator's certificate and key again (SIGHUP); new connections get them, open ones
  // keep theirs. On failure the old pair stays and the text says why.
  std::optional<std::string> reloadCertificate();
  void stop();

 private:
  struct Parts;
  explicit GameServer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace vandrel::server
