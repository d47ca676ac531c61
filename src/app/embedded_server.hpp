#pragma once
// The game server inside the game (server.base_url = "embedded", the default): it listens on
// 127.0.0.1 on a free port, keeps its data in the "server" folder of the game's data folder, and
// the game trusts exactly its local CA. It starts on a thread of its own, so the first frame does
// not wait for its certificate and database; requests sent before it listens wait for it.

#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "base/result.hpp"
#include "platform/net/game_server_link.hpp"

namespace vandrel::server {
class GameServer;
}

namespace vandrel::app {

class EmbeddedServer {
 public:
  explicit EmbeddedServer(std::filesystem::path dataDir);
  ~EmbeddedServer();  // waits for a start under way, then stops the server
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Ready once the server listens (or failed to start, saying why).
  std::shared_future<Result<platform::ServerAddress>> address() const { return address_; }
  // The running server, once address() is ready and good; for tests.
  server::GameServer* running() { return server_.get(); }

  // Where the game's server keeps its data inside the game's data folder.
  static std::filesystem::path folderIn(const std::filesystem::path& dataDir) { return dataDir / "server"; }

 private:
  std::unique_ptr<server::GameServer> server_;
  std::shared_future<Result<platform::ServerAddress>> address_;
  std::thread starter_;
};

}  // namespace vandrel::app
