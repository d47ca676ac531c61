/*
 * Assembles the whole server from one configuration and runs it until it is stopped. Start-up goes
 * from settings, certificates and storage to the routes and thread pools, and opens the listeners
 * last, because requests can arrive as soon as they are open. Each request on the main listener
 * passes a fixed chain of health, side services, pictures, maintenance switch and API router; io
 * threads do the quick work and worker threads whatever may wait. All of it lives in one heap
 * object that the handlers reach by raw pointer, so its address and the order of its members carry
 * the lifetime rules.
 */
#include "server/game_server.hpp"

#include "base/log.hpp"
#include "server/admin/admin.hpp"
#include "server/auth/address_key.hpp"
#include "server/endpoints/competition_endpoints.hpp"
#include "server/endpoints/context.hpp"
#include "server/endpoints/social_endpoints.hpp"
#include "server/http/https_server.hpp"
#include "server/http/nul_text.hpp"
#include "server/http/router.hpp"
#include "server/media/media_files.hpp"
#include "server/ops/client_address.hpp"
#include "server/ops/health.hpp"
#include "server/ops/metrics.hpp"
#include "server/ops/server_log.hpp"
#include "server/ops/worker_pool.hpp"
#include "server/store/open_repository.hpp"
#include "server/tls/local_ca.hpp"

namespace vandrel::server {

// Members are destroyed in reverse order of declaration, so each one may use those above it.
// Moving a member can leave a running job or handler with something already gone: worker jobs use
// side, media, router and store, which is why these stand above workers.
struct GameServer::Parts {
  ServerConfig config;
  std::unique_ptr<ServerLog> log;  // first in, last out: everything below may log
  Metrics metrics;
  std::unique_ptr<Repository> store;
  std::unique_ptr<EndpointContext> context;
  Router router;
  TlsFiles tls;
  std::optional<TrustedProxies> proxies;
  std::unique_ptr<SideServices> side;  // identity provider and banner metadata, beside the API
  std::unique_ptr<MediaFiles> media;   // the banner pictures, beside the API
  // The routes' threads: after the listeners in stopping (answers promised to them come from
  // here), before the store in being gone.
  std::unique_ptr<WorkerPool> workers;
  // Readiness asks the database from a thread of its own, so it answers within the database's
  // own time-out and never waits behind the requests queued for the workers.
  std::unique_ptr<WorkerPool> probe;
  std::unique_ptr<HttpsServer> operations;  // the health and metrics listener, when separate
  std::unique_ptr<HttpsServer> https;       // last: stopped and gone before what its handler uses

  // Runs on io threads for quick paths and on workers for the rest, so calls can overlap.
  void observe(const RequestRecord& record) {
    metrics.record(record);
    if (log)
      log->request(record);
    else
      // The embedded server's lines go to the game's log: method, path, code, time, peer.
      base::logInfo("server", record.method + " " + record.path + " " + std::to_string(record.status) + " " +
                                  std::to_string(record.micros) + "us " + record.peer);
  }
};

GameServer::GameServer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Listeners are stopped first, while every part their handlers use is still there; only then are
// the parts destroyed.
GameServer::~GameServer() {
  stop();
}

namespace {

// What the configuration asks for that cannot run as given.
std::optional<std::string> refusedSettings(const ServerConfig& c) {
  if (c.behindProxy && c.trustedProxies.empty())
    return "--behind-proxy needs --trusted-proxies: the addresses whose forwarded headers are believed";
  // True when exactly one of the two is empty; both given or both missing is accepted.
  if (c.tlsCertificate.empty() != c.tlsKey.empty()) return "--tls-cert and --tls-key go together";
  // Behind a proxy, request.peer is replaced by the address from the forwarded headers, so the
  // provider's loopback test would no longer look at the connection itself.
  if (c.behindProxy && c.social.localIdentityProvider && !c.social.localIdentityForAnyAddress)
    return "the local identity provider signs in anyone as any address; behind a proxy it needs "
           "--identity-provider-open (see docs/server.md, \"Identity provider\")";
  return std::nullopt;
}

// "/meta/read?gameKey=x" gives "/meta/read"; without a "?" the search returns npos and the whole
// target is kept.
std::string pathOf(const std::string& target) {
  return target.substr(0, target.find('?'));
}

// Side services and pictures bypass the router, which reports its own requests, so their record is
// built here.
RequestRecord sideRecord(const HttpRequest& request, const HttpResponse& response,
                         std::chrono::steady_clock::time_point started) {
  RequestRecord record;
  record.requestId = requestIdFor(request.header("x-request-id"));
  record.method = loggedText(request.method, 16);
  record.path = loggedPath(request.target);
  record.route = pathOf(request.target);  // one of the few side paths
  record.status = response.status;
  record.requestBytes = request.body.size();
  record.responseBytes = response.body.size();
  record.micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
          .count();
  record.peer = request.peer;
  return record;
}

}  // namespace

// Any returned string means that nothing is left running: the unique_ptr then takes down whatever
// had been built so far.
std::variant<std::unique_ptr<GameServer>, std::string> GameServer::start(ServerConfig config) {
  auto parts = std::make_unique<Parts>();
  parts->config = std::move(config);
  // Refers to the copy inside Parts, since the parameter has been moved from.
  const auto& c = parts->config;
  if (c.dataDir.empty()) return std::string("no data folder given");
  if (auto refused = refusedSettings(c)) return *refused;
  if (c.log) parts->log = std::make_unique<ServerLog>(*c.log);
  if (c.behindProxy) {
    auto proxies = TrustedProxies::parse(c.trustedProxies);
    if (auto* message = std::get_if<std::string>(&proxies)) return *message;
    parts->proxies = std::get<TrustedProxies>(std::move(proxies));
  }
  std::error_code error;
  std::filesystem::create_directories(c.dataDir, error);
  if (error) return "cannot create " + c.dataDir.string() + ": " + error.message();

  // There are three cases. A configured certificate is used as given; with neither certificate nor
  // proxy, a local pair is prepared; behind a proxy without a certificate, tls stays empty and the
  // listener speaks plain HTTP.
  if (!c.tlsCertificate.empty()) {
    parts->tls = TlsFiles{{}, c.tlsCertificate, c.tlsKey};
  } else if (!c.behindProxy) {
    auto tls = prepareLocalTls(c.dataDir, c.host);
    if (auto* message = std::get_if<std::string>(&tls)) return *message;
    parts->tls = std::get<TlsFiles>(tls);
  }

  auto store = openRepository(c.database, c.dataDir, c.storageBusyTimeout, c.postgresql);
  if (auto* message = std::get_if<std::string>(&store)) return "cannot open the database: " + *message;
  parts->store = std::move(std::get<std::unique_ptr<Repository>>(store));

  parts->context = std::make_unique<EndpointContext>(EndpointContext{*parts->store, parts->config});
  // Seeding finishes before any listener opens, so no request can meet a half-seeded store.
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
  parts->media = std::make_unique<MediaFiles>(c.dataDir);
  if (c.benchHello)
    parts->router.addQuick("GET", "bench/hello", [](const RouteRequest&) {
      return Reply{200, {{{"hello", "world"}}}, {}};
    });

  // Stays valid after parts is moved into the GameServer at the end, because moving a unique_ptr
  // does not move the object it owns.
  Parts* p = parts.get();
  parts->workers = std::make_unique<WorkerPool>(c.workerThreads);
  parts->probe = std::make_unique<WorkerPool>(1);
  parts->router.setWorkers([p](std::function<void()> job) { p->workers->post(std::move(job)); });
  parts->router.setObserver([p](const RequestRecord& record) { p->observe(record); });
  parts->metrics.workerQueue = [p] { return p->workers->waiting(); };
  parts->metrics.logLinesDropped = [p] { return p->log ? p->log->dropped() : 0; };
  parts->metrics.openConnections = [p] {
    return (p->https ? p->https->openConnections() : 0) +
           (p->operations ? p->operations->openConnections() : 0);
  };
  // The handlers below each capture a copy, as this local ends with start().
  Health health{*parts->store, parts->metrics};

  HttpsServerOptions options;
  options.host = c.host;
  options.port = c.port;
  options.certificateChainFile = parts->tls.certificateChain;
  options.privateKeyFile = parts->tls.privateKey;
  // Plain HTTP needs both conditions: a proxy in front and no certificate. With a certificate
  // configured, even the hop from the proxy uses TLS. baseUrl() repeats this test, so change both
  // together.
  options.plainHttp = c.behindProxy && c.tlsCertificate.empty();
  options.ioThreads = c.ioThreads;
  options.idleTimeout = c.idleTimeout;
  options.maxBodyBytes = c.maxBodyBytes;
  options.maxHeaderBytes = c.limits.maxHeaderBytes;
  options.handshakeTimeout = c.limits.handshakeTimeout;
  options.writeTimeout = c.limits.writeTimeout;
  options.stopGrace = c.limits.stopGrace;
  options.refusalDrainBytes = c.refusalDrainBytes;
  options.refusalDrainTime = c.refusalDrainTime;
  options.maxConnections = c.maxConnections;
  options.maxConnectionsPerAddress = c.maxConnectionsPerAddress;
  options.ipv6PrefixBits = c.ipv6PrefixBits;
  // Gives refusals made by the listener itself the same body as the API's own failures.
  options.refusal = [](int status, std::string_view reason) {
    return toHttp(failure(status, std::string(reason)));
  };
  // With a separate metrics port the main listener does not answer the health paths; they fall
  // through to the rest of the chain.
  bool healthHere = !c.metricsPort;
  // The io threads read and write; anything that may wait (storage) goes to the workers.
  auto handler = [p, health, healthHere](HttpRequest request, Responder respond) {
    // Comes first because everything later that depends on the caller, such as limits, the
    // loopback test and log records, reads peer. The key is derived from the address, so it has to
    // be computed again after the change.
    if (p->proxies) {
      request.peer = p->proxies->clientAddress(request.peer, request.header("x-forwarded-for"),
                                               request.header("forwarded"));
      request.peerKey = addressKey(request.peer, p->config.ipv6PrefixBits);
    }
    // An owned copy, so it remains usable when the request is moved into a job.
    std::string path = pathOf(request.target);
    // Ahead of the maintenance switch and off the worker queue, so health still answers during
    // maintenance or under load.
    if (healthHere && health.handles(path))
      return health.answer(std::move(request), std::move(respond), *p->probe);
    if (carriesNul(request))
      return respond([] { return toHttp(failure(400, "text must not hold a NUL character")); });
    if (p->side->handles(path)) {
      // The job owns the request and the responder, since this handler may have returned before a
      // worker runs it. It is mutable because the response is moved out at the end.
      auto answer = [p, request = std::move(request), respond = std::move(respond)]() mutable {
        // Taken when the job starts, so the recorded time leaves out any wait in the worker queue.
        auto started = std::chrono::steady_clock::now();
        // Dereferenced without a check because handles() has just accepted the same path.
        auto response = *p->side->dispatch(request);
        p->observe(sideRecord(request, response, started));
        respond([made = std::move(response)]() mutable { return std::move(made); });
      };
      // A quick path needs no storage and is answered right here on the io thread.
      if (p->side->quick(path)) return answer();
      return p->workers->post(std::move(answer));
    }
    // A picture is a file read: on the workers, like the side services' storage.
    if (MediaFiles::handles(path))
      return p->workers->post([p, request = std::move(request), respond = std::move(respond)]() mutable {
        auto started = std::chrono::steady_clock::now();
        auto response = *p->media->dispatch(request);
        p->observe(sideRecord(request, response, started));
        respond([made = std::move(response)]() mutable { return std::move(made); });
      });
    // The maintenance switch answers before any route runs, so an outage's retry storm stays cheap.
    if (p->config.maintenance) return respond([] { return toHttp(failure(503, "down for maintenance")); });
    // No record is made here: the router reports through the observer set above.
    p->router.dispatch(std::move(request), std::move(respond));
  };
  if (c.metricsPort) {
    // Copied from options while it is still whole; the main listener's start below moves it away.
    // Only the address, the plain HTTP and the single io thread differ, so the limits and
    // time-outs are shared.
    HttpsServerOptions separate = options;
    separate.host = c.metricsHost;
    separate.port = *c.metricsPort;
    separate.plainHttp = true;
    separate.ioThreads = 1;
    auto operations = HttpsServer::start(separate, [p, health](HttpRequest request, Responder respond) {
      std::string path = pathOf(request.target);
      if (health.handles(path)) return health.answer(std::move(request), std::move(respond), *p->probe);
      respond([] { return toHttp(failure(404, "no such endpoint")); });
    });
    if (auto* message = std::get_if<std::string>(&operations)) return "metrics listener: " + *message;
    parts->operations = std::move(std::get<std::unique_ptr<HttpsServer>>(operations));
  }
  auto https = HttpsServer::start(std::move(options), handler);
  if (auto* message = std::get_if<std::string>(&https)) return *message;
  parts->https = std::move(std::get<std::unique_ptr<HttpsServer>>(https));
  return std::unique_ptr<GameServer>(new GameServer(std::move(parts)));
}

std::uint16_t GameServer::port() const {
  return parts_->https->port();
}

std::optional<std::uint16_t> GameServer::metricsPort() const {
  if (!parts_->operations) return std::nullopt;
  return parts_->operations->port();
}

std::string GameServer::baseUrl() const {
  const auto& host = parts_->config.host;
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  bool plain = parts_->config.behindProxy && parts_->config.tlsCertificate.empty();
  return std::string(plain ? "http://" : "https://") + shown + ":" + std::to_string(port()) +
         std::string(kApiPrefix);
}

// The path is empty unless start() prepared the local pair.
const std::filesystem::path& GameServer::caCertificate() const {
  return parts_->tls.caCertificate;
}

// The reference is good only while this GameServer exists.
Repository& GameServer::store() {
  return *parts_->store;
}

// Text means that the reload failed. Only the main listener is reloaded, as the metrics listener
// uses no TLS.
std::optional<std::string> GameServer::reloadCertificate() {
  if (parts_->config.tlsCertificate.empty())
    return std::nullopt;  // the local CA's pair is kept fresh at start
  return parts_->https->reloadCertificate();
}

// The destructor calls this again after an explicit stop, so stopping a listener twice has to be
// harmless. The metrics listener goes second and can still be asked while the main one winds down.
// The worker pools are left running here and end with Parts.
void GameServer::stop() {
  if (!parts_) return;
  if (parts_->https) parts_->https->stop();
  if (parts_->operations) parts_->operations->stop();
}

}  // namespace vandrel::server
