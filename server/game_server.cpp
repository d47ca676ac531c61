#include "server/game_server.hpp"

#include "server/admin/admin.hpp"
#include "server/endpoints/competition_endpoints.hpp"
#include "server/endpoints/context.hpp"
#include "server/endpoints/social_endpoints.hpp"
#include "server/http/https_server.hpp"
#include "server/http/nul_text.hpp"
#include "server/http/router.hpp"
#include "server/store/open_repository.hpp"
#include "server/tls/local_ca.hpp"

namespace vandrel::server {

struct GameServer::Parts {
  ServerConfig config;
  std::unique_ptr<Repository> store;
  std::unique_ptr<EndpointContext> context;
  Router router;
  TlsFiles tls;
  std::unique_ptr<SideServices> side;  // identity provider and banner metadata, beside the API
  std::unique_ptr<HttpsServer> https;  // last: stopped and gone before what its handler uses
};

GameServer::GameServer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameServer::~GameServer() {
  stop();
}

std::variant<std::unique_ptr<GameServer>, std::string> GameServer::start(ServerConfig config) {
  auto parts = std::make_unique<Parts>();
  parts->config = std::move(config);
  const auto& c = parts->config;
  if (c.dataDir.empty()) return std::string("no data folder given");
  std::error_code error;
  std::filesystem::create_directories(c.dataDir, error);
  if (error) return "cannot create " + c.dataDir.string() + ": " + error.message();

  auto tls = prepareLocalTls(c.dataDir, c.host);
  if (auto* message = std::get_if<std::string>(&tls)) return *message;
  parts->tls = std::get<TlsFiles>(tls);

  auto store = openRepository(c.database, c.dataDir, c.storageBusyTimeout, c.postgresql);
  if (auto* message = std::get_if<std::string>(&store)) return "cannot open the database: " + *message;
  parts->store = std::move(std::get<std::unique_ptr<Repository>>(store));

  parts->context = std::make_unique<EndpointContext>(EndpointContext{*parts->store, parts->config});
  try {
    if (c.seedFreshDataFolder) seedDataFolder(*parts->store, c.dataDir, parts->context->now());
  } catch (const StorageError& e) {
    return std::string("cannot seed the data folder: ") + e.what();
  }
  addAccountEndpoints(parts->router, *parts->context);
  addProgressEndpoints(parts->router, *parts->context);
  addTournamentEndpoints(parts->router, *parts->context);
  addCupEndpoints(parts->router, *parts->context);
  addPhoneEndpoints(parts->router, *parts->context);
  auto side = addSocialEndpoints(parts->router, *parts->context);
  if (auto* message = std::get_if<std::string>(&side)) return *message;
  parts->side = std::move(std::get<std::unique_ptr<SideServices>>(side));
  if (c.benchHello)
    parts->router.add("GET", "bench/hello", [](const RouteRequest&) {
      return Reply{200, {{{"hello", "world"}}}, {}};
    });

  HttpsServerOptions options;
  options.host = c.host;
  options.port = c.port;
  options.certificateChainFile = parts->tls.certificateChain;
  options.privateKeyFile = parts->tls.privateKey;
  options.ioThreads = c.ioThreads;
  options.idleTimeout = c.idleTimeout;
  options.maxBodyBytes = c.maxBodyBytes;
  options.refusalDrainBytes = c.refusalDrainBytes;
  options.refusalDrainTime = c.refusalDrainTime;
  options.maxConnections = c.maxConnections;
  options.maxConnectionsPerAddress = c.maxConnectionsPerAddress;
  options.ipv6PrefixBits = c.ipv6PrefixBits;
  options.refusal = [](int status, std::string_view reason) {
    return toHttp(failure(status, std::string(reason)));
  };
  const Parts* p = parts.get();
  // The maintenance switch answers before any route runs, so an outage's retry storm stays cheap.
  auto handler = [p](HttpRequest request, Responder respond) {
    if (carriesNul(request))
      return respond([] { return toHttp(failure(400, "text must not hold a NUL character")); });
    if (auto answer = p->side->dispatch(request))
      return respond([made = std::move(*answer)]() mutable { return std::move(made); });
    if (p->config.maintenance) return respond([] { return toHttp(failure(503, "down for maintenance")); });
    p->router.dispatch(std::move(request), std::move(respond));
  };
  auto https = HttpsServer::start(std::move(options), handler);
  if (auto* message = std::get_if<std::string>(&https)) return *message;
  parts->https = std::move(std::get<std::unique_ptr<HttpsServer>>(https));
  return std::unique_ptr<GameServer>(new GameServer(std::move(parts)));
}

std::uint16_t GameServer::port() const {
  return parts_->https->port();
}

std::string GameServer::baseUrl() const {
  const auto& host = parts_->config.host;
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return "https://" + shown + ":" + std::to_string(port()) + std::string(kApiPrefix);
}

const std::filesystem::path& GameServer::caCertificate() const {
  return parts_->tls.caCertificate;
}

Repository& GameServer::store() {
  return *parts_->store;
}

void GameServer::stop() {
  if (parts_ && parts_->https) parts_->https->stop();
}

}  // namespace vandrel::server
