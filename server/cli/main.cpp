// vandrel-server --listen HOST:PORT --data-dir DIR [OPTION...] (--help lists them)
// Runs the game server until SIGINT or SIGTERM; requests being answered then are finished first.
// SIGHUP reads the operator's certificate and key again.
// vandrel-server admin [--data-dir DIR] [--database URI] COMMAND ...: the operator commands.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"
#include "base/version.hpp"
#include "server/admin/admin.hpp"
#include "server/game_server.hpp"
#include "server/ops/options.hpp"

extern char** environ;

namespace {

int fail(const std::string& message) {
  std::cerr << "vandrel-server: " << message << "\n";
  return 2;
}

std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text = *entry;
    auto equals = text.find('=');
    if (equals != std::string_view::npos) out.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vandrel;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "admin")
    return server::runAdmin(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  auto read = server::readLaunchSettings(args, environment());
  if (auto* message = std::get_if<std::string>(&read)) return fail(*message);
  auto& settings = std::get<server::LaunchSettings>(read);
  if (settings.help) {
    std::cout << server::optionsHelp();
    return 0;
  }
  if (settings.version) {
    std::cout << base::versionLine("vandrel-server") << "\n";
    return 0;
  }
  if (!settings.listenGiven) return fail("--listen is required (see --help)");
  if (settings.server.dataDir.empty()) return fail("--data-dir is required (see --help)");

  // Signals are taken by this thread alone: block them before any other thread starts.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A log collector that went away must not end the server with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  auto started = server::GameServer::start(settings.server);
  if (auto* message = std::get_if<std::string>(&started)) {
    std::cerr << "vandrel-server: " << *message << "\n";
    return 1;
  }
  auto& gameServer = *std::get<std::unique_ptr<server::GameServer>>(started);
  std::string trust = gameServer.caCertificate().empty()
                          ? std::string()
                          : " (clients trust " + gameServer.caCertificate().string() + ")";
  std::string metrics = gameServer.metricsPort()
                            ? "; health and metrics on port " + std::to_string(*gameServer.metricsPort())
                            : std::string();
  std::cout << "listening on " << gameServer.baseUrl() << trust << metrics << std::endl;
  for (;;) {
    int received = 0;
    sigwait(&signals, &received);
    if (received != SIGHUP) break;
    if (settings.server.tlsCertificate.empty())
      base::logInfo("server", "SIGHUP: nothing to reload (no --tls-cert)");
    else if (auto error = gameServer.reloadCertificate())
      base::logError("server", "SIGHUP: the certificate was not replaced: " + *error);
    else
      base::logInfo("server", "SIGHUP: certificate and key read again");
  }
  gameServer.stop();
  std::cout << "stopped" << std::endl;
  return 0;
}
