// vandrel-server --listen HOST:PORT --data-dir DIR [--database postgresql://...] [--threads N]
// [--uploads-per-minute N] [--maintenance]
// Runs the game server until SIGINT or SIGTERM; requests being answered then are finished first.
// vandrel-server admin --data-dir DIR COMMAND ...: the operator commands on a data folder.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.hpp"
#include "base/version.hpp"
#include "server/admin/admin.hpp"
#include "server/game_server.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: vandrel-server --listen HOST:PORT --data-dir DIR [--database postgresql://...] [--threads N] "
    "[--uploads-per-minute N] [--maintenance]\n"
    "       vandrel-server --version\n"
    "       vandrel-server admin --data-dir DIR [--database postgresql://...] COMMAND [ARGUMENTS]\n"
    "                                                                 (admin --data-dir DIR help)\n";

int fail(const std::string& message) {
  std::cerr << "vandrel-server: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vandrel;
  if (argc > 1 && std::string_view(argv[1]) == "admin")
    return server::runAdmin(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  server::ServerConfig config;
  bool listenGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--listen") {
      auto listen = value();
      auto colon = listen ? listen->rfind(':') : std::string::npos;
      if (colon == std::string::npos) return fail("--listen needs HOST:PORT");
      auto port = engine::parseInteger(listen->substr(colon + 1));
      if (!port || *port < 0 || *port > 65535) return fail("not a port: " + listen->substr(colon + 1));
      std::string host = listen->substr(0, colon);
      if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
      config.host = host;
      config.port = static_cast<std::uint16_t>(*port);
      listenGiven = true;
    } else if (arg == "--data-dir") {
      auto dir = value();
      if (!dir) return fail("--data-dir needs a folder");
      config.dataDir = *dir;
    } else if (arg == "--database") {
      auto uri = value();
      if (!uri || !(uri->starts_with("postgresql://") || uri->starts_with("postgres://")))
        return fail("--database needs a postgresql:// URI");
      config.database = *uri;
    } else if (arg == "--threads") {
      auto threads = value();
      auto n = threads ? engine::parseInteger(*threads) : std::nullopt;
      if (!n || *n < 1 || *n > 64) return fail("--threads needs 1 to 64");
      config.ioThreads = static_cast<int>(*n);
    } else if (arg == "--uploads-per-minute") {
      auto text = value();
      auto n = text ? engine::parseInteger(*text) : std::nullopt;
      if (!n || *n < 0 || *n > 1'000'000) return fail("--uploads-per-minute needs 0 (no limit) to 1000000");
      config.uploadsPerMinutePerAccount = static_cast<int>(*n);
    } else if (arg == "--maintenance") {
      config.maintenance = true;
    } else if (arg == "--bench-hello") {
      config.benchHello = true;  // undocumented: the load benchmark's baseline route
    } else if (arg == "--version") {
      std::cout << platform::versionLine("vandrel-server") << "\n";
      return 0;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return fail("unknown argument " + std::string(arg));
    }
  }
  if (!listenGiven) return fail("--listen is required");
  if (config.dataDir.empty()) return fail("--data-dir is required");

  // Signals are taken by this thread alone: block them before the io threads start.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);  // the service's reload: nothing to read again yet, so it is noted
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto started = server::GameServer::start(config);
  if (auto* message = std::get_if<std::string>(&started)) {
    std::cerr << "vandrel-server: " << *message << "\n";
    return 1;
  }
  auto& gameServer = *std::get<std::unique_ptr<server::GameServer>>(started);
  std::cout << "listening on " << gameServer.baseUrl() << " (clients trust "
            << gameServer.caCertificate().string() << ")" << std::endl;
  int received = 0;
  while (sigwait(&signals, &received) == 0 && received == SIGHUP)
    std::cout << "SIGHUP: nothing to reload, the options are read at start only" << std::endl;
  gameServer.stop();
  std::cout << "stopped" << std::endl;
  return 0;
}
