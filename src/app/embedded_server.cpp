#include "app/embedded_server.hpp"

#include <chrono>

#include "base/log.hpp"
#include "server/game_server.hpp"

namespace vandrel::app {

EmbeddedServer::EmbeddedServer(std::filesystem::path dataDir) {
  std::promise<Result<platform::ServerAddress>> promise;
  address_ = promise.get_future().share();
  starter_ = std::thread([this, dataDir = std::move(dataDir), promise = std::move(promise)]() mutable {
    const auto began = std::chrono::steady_clock::now();
    server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.dataDir = folderIn(dataDir);
    config.ioThreads = 1;  // one player
    // Its uploads wait on the store's writer thread, not on a worker: two keep a slow call from
    // holding up the clock or a read.
    config.workerThreads = 2;
    // On by default, said here because the standalone server has them off: the game's players
    // expect a running tournament, and sign in through the local provider on this device.
    config.seedFreshDataFolder = true;
    config.social.localIdentityProvider = true;
    auto started = server::GameServer::start(std::move(config));
    if (auto* why = std::get_if<std::string>(&started)) {
      promise.set_value(fail("the embedded game server did not start: " + *why));
      return;
    }
    server_ = std::move(std::get<std::unique_ptr<server::GameServer>>(started));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    base::logInfo("server", "embedded game server at " + server_->baseUrl() + " (started in " +
                                std::to_string(static_cast<int>(ms + 0.5)) + " ms)");
    promise.set_value(platform::ServerAddress{server_->baseUrl(), server_->caCertificate().string()});
  });
}

EmbeddedServer::~EmbeddedServer() {
  if (starter_.joinable()) starter_.join();
  if (server_) server_->stop();
}

}  // namespace vandrel::app
