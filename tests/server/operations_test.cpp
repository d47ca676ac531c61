// What an operator relies on, in-process: the logged form of client text, the client address
// behind a proxy, the settings' three levels, routes that answer while the workers wait, health
// and metrics, the identity provider's switch and the operator's own certificate.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "server/http/router.hpp"
#include "server/ops/client_address.hpp"
#include "server/ops/options.hpp"
#include "server/ops/request_record.hpp"
#include "server/ops/server_log.hpp"
#include "server/server_fixture.hpp"
#include "server/test_certificates.hpp"

namespace vandrel::server::test {
namespace {

// Sixty-four hex digits. A case below keeps only the first eight behind "Bearer%20", so there the
// word before them has to be enough for redaction.
const std::string kBearer = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Query names stay readable while their values are hidden: "x=1" becomes "x=[redacted]" and
// "flag", having no value, stays. A name that is itself a token is hidden too. Quotes,
// backslashes, control bytes and non-ASCII bytes become %XX, one escape per byte.
TEST(LoggedPath, TokensAndQueryValuesAreRedactedAndClientTextIsEscapedAndCut) {
  struct Case {
    std::string target, logged;
  } cases[] = {
      {"/api/v1/user/profile/12", "/api/v1/user/profile/12"},
      {"/api/v1/user/" + kBearer, "/api/v1/user/[redacted]"},
      {"/api/v1/user/Bearer%20" + kBearer.substr(0, 8), "/api/v1/user/[redacted]"},
      {"/api/v1/user?token=" + kBearer + "&x=1&flag", "/api/v1/user?token=[redacted]&x=[redacted]&flag"},
      {"/api/v1/meta/read?" + kBearer + "=1", "/api/v1/meta/read?[redacted]=[redacted]"},
      {"/a\nb\"c\\d\x01", "/a%0Ab%22c%5Cd%01"},
      {"/\xd8\xb3", "/%D8%B3"},
  };
  for (const auto& c : cases) EXPECT_EQ(loggedPath(c.target), c.logged) << c.target;

  std::string longPath = "/api/v1";
  for (int i = 0; i < 3000; ++i) longPath += "/ab";
  auto logged = loggedPath(longPath);
  // The limit covers the path itself; the three dots come on top of it.
  EXPECT_LE(logged.size(), kLoggedPathBytes + 3);
  EXPECT_TRUE(logged.ends_with("...")) << logged;
  // A cut never leaves half an escape behind.
  auto escaped = loggedPath("/" + std::string(kLoggedPathBytes, '\n'));
  // Each newline takes three characters as "%0A", so a cut at a fixed byte count could fall inside
  // one. The pattern accepts whole escapes only, then the dots.
  EXPECT_TRUE(std::regex_match(escaped, std::regex("/(%0A)*\\.\\.\\."))) << escaped;
}

TEST(LoggedPath, ALibrarysErrorOverSeveralLinesBecomesOne) {
  // A run of line breaks and tabs becomes one space, and the break at the end goes: "\n\t^\n"
  // leaves " ^".
  EXPECT_EQ(oneLine("ERROR:  relation \"x\" does not exist\nLINE 1: SELECT 1\n\t^\n"),
            "ERROR:  relation \"x\" does not exist LINE 1: SELECT 1 ^");
  // With no ID from the client each call makes a new one. A well-formed ID is kept, so a client
  // can find its request in the log; one with a space and a line break is replaced.
  EXPECT_EQ(requestIdFor(nullptr) == requestIdFor(nullptr), false);
  std::string sent = "abc-123", bad = "a b\n";
  EXPECT_EQ(requestIdFor(&sent), "abc-123");
  EXPECT_NE(requestIdFor(&bad), bad);
}

TEST(ServerLogTest, EachLineIsOneJsonObjectWithTimeLevelAndTheRequestsFigures) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    // The inner scope ends the log before the write end is closed. Both are needed: the log writes
    // its remaining lines as it goes, and the read loop below ends only once no write end is open.
    ServerLog log(LogSettings{base::LogLevel::Info, LogFormat::Json, 64, ends[1]});
    RequestRecord record{"id-1", "GET", "/api/v1/x\"y\\z\n", "x", 200, 3, 4, 56, "203.0.113.5"};
    log.request(record);
    // These calls name no log, yet the error is expected in the pipe, so they must reach the
    // ServerLog alive in this scope. The debug line is below Info and is dropped, which leaves two
    // lines.
    base::logError("store", "ERROR: connection lost\nDETAIL: server closed\n");
    base::logDebug("store", "below the level");
  }  // written before the log goes
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions turns a bad line into a discarded value, so the assertion can
    // print the line that failed.
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_FALSE(lines.back().is_discarded()) << line;
  }
  ASSERT_EQ(lines.size(), 2u) << text;
  // After parsing, the path has its quote, backslash and line break back. A line break written
  // unescaped would have split the record in two.
  EXPECT_EQ(lines[0]["path"], "/api/v1/x\"y\\z\n");
  EXPECT_EQ(lines[0]["status"], 200);
  EXPECT_EQ(lines[0]["request_id"], "id-1");
  EXPECT_EQ(lines[0]["response_bytes"], 4);
  EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(lines[1]["level"], "error");
  EXPECT_EQ(lines[1]["message"], "ERROR: connection lost DETAIL: server closed");
}

TEST(TrustedProxiesTest, OnlyATrustedSenderNamesTheClientAndOnlyHopsItsProxiesAdded) {
  auto parsed = TrustedProxies::parse({"127.0.0.1", "10.0.0.0/8", "2001:db8:1::/48"});
  ASSERT_TRUE(std::holds_alternative<TrustedProxies>(parsed));
  const auto& proxies = std::get<TrustedProxies>(parsed);
  struct Case {
    std::string peer;
    std::optional<std::string> forwardedFor, forwarded;
    std::string client;
  } cases[] = {
      {"127.0.0.1", "203.0.113.5", {}, "203.0.113.5"},
      {"::ffff:127.0.0.1", "203.0.113.5", {}, "203.0.113.5"},
      {"198.51.100.7", "203.0.113.5", {}, "198.51.100.7"},        // not a proxy: its header is its own say-so
      {"127.0.0.1", "6.6.6.6, 203.0.113.5", {}, "203.0.113.5"},   // the client's made-up first hop stays out
      {"127.0.0.1", "203.0.113.5, 10.1.2.3", {}, "203.0.113.5"},  // through two proxies of ours
      {"127.0.0.1", "203.0.113.5:4711", {}, "203.0.113.5"},       // a port taken off
      {"127.0.0.1", "unknown", {}, "127.0.0.1"},                  // nothing to believe
      {"127.0.0.1", {}, "for=\"[2001:db8:2::1]:4711\";proto=https", "2001:db8:2::1"},
      {"127.0.0.1", "9.9.9.9", "for=203.0.113.9, for=10.0.0.2", "203.0.113.9"},  // Forwarded wins
      {"2001:db8:1:5::9", "203.0.113.5", {}, "203.0.113.5"},
      {"127.0.0.1", {}, {}, "127.0.0.1"},
  };
  // A header that was not sent is passed as a null pointer, which keeps it apart from one sent
  // empty.
  for (const auto& c : cases)
    EXPECT_EQ(proxies.clientAddress(c.peer, c.forwardedFor ? &*c.forwardedFor : nullptr,
                                    c.forwarded ? &*c.forwarded : nullptr),
              c.client)
        << c.peer << " " << c.forwardedFor.value_or("-") << " " << c.forwarded.value_or("-");
  // parse() returns its error as a string: for a host name, for a prefix longer than the 32 bits
  // of an IPv4 address, and for an address with a part missing.
  for (std::string bad : {"localhost", "10.0.0.0/33", "1.2.3"})
    EXPECT_TRUE(std::holds_alternative<std::string>(TrustedProxies::parse({bad}))) << bad;
}

// Writes settings files for one test and removes them when the test ends. The process ID in the
// name keeps test processes running side by side off each other's files.
class Settings : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name, const std::string& text) {
    auto path =
        std::filesystem::temp_directory_path() / ("vandrel-settings-" + std::to_string(::getpid()) + name);
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }
  ~Settings() override {
    for (const auto& f : files_) std::filesystem::remove(f);
  }
  std::vector<std::filesystem::path> files_;
};

TEST_F(Settings, TheFileThenTheEnvironmentThenTheFlagsEachOverTheOneBefore) {
  auto toml = file(".toml",
                   "listen = \"0.0.0.0:9443\"\n"
                   "io-threads = 3\n"
                   "registrations-per-hour = 7\n"
                   "trusted-proxies = [\"127.0.0.1\", \"10.0.0.0/8\"]\n"
                   "[tls]\ncert = \"/etc/vandrel/chain.pem\"\nkey = \"/etc/vandrel/key.pem\"\n"
                   "[log]\nformat = \"json\"\n");
  // Each setting stands at a different depth: io-threads is 3 in the file, 5 in the environment
  // and 6 as a flag, so 6 wins; registrations-per-hour is 7 and then 8, so 8 wins; listen is in
  // the file only. HOME lacks the VANDREL_SERVER_ prefix and must be passed over, not refused as
  // unknown.
  auto read = readLaunchSettings({"--config", toml.string(), "--io-threads=6", "--maintenance"},
                                 {{"VANDREL_SERVER_IO_THREADS", "5"},
                                  {"VANDREL_SERVER_REGISTRATIONS_PER_HOUR", "8"},
                                  {"HOME", "/root"}});
  // The message after << is evaluated only on failure, when the variant does hold the error
  // string; on success std::get<std::string> would throw.
  ASSERT_TRUE(std::holds_alternative<LaunchSettings>(read)) << std::get<std::string>(read);
  const auto& s = std::get<LaunchSettings>(read).server;
  EXPECT_EQ(s.ioThreads, 6);
  EXPECT_EQ(s.registrationsPerHourPerAddress, 8);
  EXPECT_EQ(s.host, "0.0.0.0");
  EXPECT_EQ(s.port, 9443);
  EXPECT_EQ(s.tlsCertificate, "/etc/vandrel/chain.pem");
  EXPECT_EQ(s.tlsKey, "/etc/vandrel/key.pem");
  EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.0/8"}));
  ASSERT_TRUE(s.log);
  EXPECT_EQ(s.log->format, LogFormat::Json);
  EXPECT_TRUE(s.maintenance);
  // The standalone server: no demo data and no local identity provider unless asked.
  EXPECT_FALSE(s.seedFreshDataFolder);
  EXPECT_FALSE(s.social.localIdentityProvider);

  // Nested objects are flattened with a dash, as "[tls] cert" stands for tls-cert, so "limits":
  // {"x": 1} becomes limits-x. No such setting exists, and the refusal has to name it in that
  // joined form.
  auto json = file(".json", R"({"identity-provider": "local", "limits": {"x": 1}, "sign-ins-per-hour": 4})");
  auto refused = readLaunchSettings({"--config", json.string()}, {});
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("limits-x"), std::string::npos)
      << std::get<std::string>(refused);
}

// Each row holds one mistake and the text its error must contain, so an operator can tell a bad
// flag from a bad variable or file. A misspelt variable with the server's prefix is refused, where
// HOME in the test above is ignored.
TEST_F(Settings, EveryMistakeNamesItsSettingAndWhere) {
  // The missing value is on the first line, hence the ":1" expected after the file's path.
  auto broken = file(".toml", "io-threads = \n");
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    std::string named;
  } cases[] = {
      {{"--io-threads", "0"}, {}, "--io-threads"},
      {{"--log-level", "loud"}, {}, "--log-level"},
      {{"--no-such-thing"}, {}, "--no-such-thing"},
      {{"--listen"}, {}, "--listen needs"},
      {{"--database", "mysql://x"}, {}, "postgresql://"},
      {{}, {{"VANDREL_SERVER_IO_THREDS", "2"}}, "VANDREL_SERVER_IO_THREDS"},
      {{}, {{"VANDREL_SERVER_MAX_BODY_BYTES", "lots"}}, "VANDREL_SERVER_MAX_BODY_BYTES"},
      {{"--config", broken.string()}, {}, broken.string() + ":1"},
      {{"--config", "/nonexistent/vandrel.toml"}, {}, "/nonexistent/vandrel.toml"},
  };
  for (const auto& c : cases) {
    auto read = readLaunchSettings(c.args, c.environment);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.named;
    EXPECT_NE(std::get<std::string>(read).find(c.named), std::string::npos) << std::get<std::string>(read);
  }
  // Each piece is looked for anywhere in the help, so "[16]" is not tied to the option listed
  // before it.
  auto help = optionsHelp();
  for (std::string line : {"--listen HOST:PORT", "--worker-threads N", "[16]", "--tls-cert FILE",
                           "--registrations-per-hour N", "[10]", "--log-format text|json"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
}

TEST(QuickRoutes, AnswerWhileEveryWorkerWaitsAndTheOthersWaitForAWorker) {
  Router router;
  router.addQuick("GET", "ext/timestamp", [](const RouteRequest&) { return Reply{200, {}, {}}; });
  router.add("GET", "user", [](const RouteRequest&) { return Reply{200, {}, {}}; });
  std::vector<std::function<void()>> stalled;  // workers that never get to run
  // The router hands its jobs to this function, which keeps them instead of running them; that
  // stands in for a pool whose workers are all busy.
  router.setWorkers([&](std::function<void()> job) { stalled.push_back(std::move(job)); });
  router.setObserver([](const RequestRecord&) {});
  // An empty `status` means not answered yet. The callback keeps a reference to it, and for "user"
  // it runs only when the stored job does, so the variable has to outlive that job.
  auto ask = [&](const std::string& path, std::optional<int>& status) {
    HttpRequest request{"GET", std::string(kApiPrefix) + path, {}, {}, "127.0.0.1", "127.0.0.1"};
    router.dispatch(std::move(request), [&status](MakeResponse make) { status = make().status; });
  };
  std::optional<int> clock, user, missing;
  ask("user", user);
  ask("ext/timestamp", clock);
  ask("no/such", missing);
  EXPECT_EQ(clock, 200);
  // An unknown path is turned down without a worker as well.
  EXPECT_EQ(missing, 404);
  EXPECT_FALSE(user);
  // One stored job shows that neither the quick route nor the 404 was queued. Running it by hand
  // then delivers the reply that had been waiting.
  ASSERT_EQ(stalled.size(), 1u);
  stalled.front()();
  EXPECT_EQ(user, 200);
}

class Operations : public ServerTest {
 protected:
  // Cuts the API prefix off the end of the base URL, including the slash in front of it, so
  // callers add paths such as "/healthz". It relies on the base URL ending in exactly that prefix.
  std::string origin() const {
    auto base = server_->baseUrl();
    return base.substr(0, base.size() - kApiPrefix.size());
  }
};

// The Prometheus client library's own parser, where it is installed (python3-prometheus-client).
std::optional<std::string> prometheusParse(const std::string& text) {
  // An empty result means there is no parser to ask, which the caller turns into a skip. Anything
  // else is the parser's output with its error stream mixed in, so a rejected text shows as a
  // mismatch that holds the Python traceback.
  if (!std::filesystem::exists("/usr/bin/python3")) return std::nullopt;
  auto file = std::filesystem::temp_directory_path() / ("vandrel-metrics-" + std::to_string(::getpid()));
  std::ofstream(file) << text;
  // The script sits inside single quotes for the shell, so it must not contain one. The metrics go
  // through a file whose path is the script's first argument.
  std::string command =
      "/usr/bin/python3 -c 'import sys\ntry:\n from prometheus_client.parser import "
      "text_string_to_metric_families\n"
      "except ImportError:\n print(\"missing\"); sys.exit(0)\n"
      "fams = list(text_string_to_metric_families(open(sys.argv[1]).read()))\n"
      "print(\" \".join(sorted(f.name for f in fams)))' " +
      file.string() + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  std::filesystem::remove(file);
  // print() adds the line break, so the comparison includes it.
  if (out == "missing\n") return std::nullopt;
  return out;
}

TEST_F(Operations, HealthReadinessAndMetricsAnswerAndTheMetricsParse) {
  startServer(defaultConfig());
  // The counts below are exact: this registration and the refused read are the two requests in the
  // duration histogram. The health checks that follow are not counted there, but another API call
  // before the metrics are fetched would change the figures.
  registerGuest();
  get("user", "no-such-token");
  EXPECT_EQ(client_->send("GET", origin() + "/healthz", {}).status, 200);
  EXPECT_EQ(client_->send("GET", origin() + "/readyz", {}).status, 200);
  EXPECT_EQ(client_->send("POST", origin() + "/healthz", {}).status, 405);
  auto metrics = client_->send("GET", origin() + "/metrics", {});
  ASSERT_EQ(metrics.status, 200);
  const auto& text = metrics.body;
  for (std::string line :
       {"vandrel_http_requests_total{route=\"auth/register\",method=\"POST\",status=\"201\"} 1",
        "vandrel_http_requests_total{route=\"user\",method=\"GET\",status=\"401\"} 1",
        "vandrel_http_request_duration_seconds_bucket{le=\"+Inf\"} 2",
        "vandrel_http_request_duration_seconds_count 2", "vandrel_open_connections 1",
        "vandrel_log_lines_dropped_total 0", "vandrel_database_errors_total "})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Every sample line is NAME{LABELS} VALUE.
  std::regex sample(R"([a-z_]+(\{([a-z]+="[^"]*",?)+\})? [0-9.e+-]+)");
  // The pattern is narrow on purpose of the check: metric names may hold lower-case letters and
  // underscores, label names letters only. A metric with a digit in its name would fail here.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("#")) {
      EXPECT_TRUE(std::regex_match(line, sample)) << line;
    }
  auto parsed = prometheusParse(text);
  // Skipping here comes after the checks on the text itself, so those have run even where the
  // parser is absent.
  if (!parsed) GTEST_SKIP() << "no Prometheus parser installed (python3-prometheus-client)";
  // The parser drops "_total" from counters: vandrel_http_requests_total in the text is the family
  // vandrel_http_requests here.
  EXPECT_EQ(
      *parsed,
      "vandrel_database_errors vandrel_database_retries vandrel_http_request_duration_seconds "
      "vandrel_http_requests vandrel_log_lines_dropped vandrel_open_connections vandrel_worker_queue\n");
}

TEST_F(Operations, ReadinessFollowsTheDatabaseWithoutARestart) {
  if (!database_.postgresql()) GTEST_SKIP() << "a PostgreSQL outage";
  startServer(defaultConfig());
  ASSERT_EQ(client_->send("GET", origin() + "/readyz", {}).status, 200);
  // The database's name is what follows the last slash of its URI, so nothing may come after the
  // name there. The SQL below goes through the cluster's own address, because the test database
  // itself will refuse sessions.
  std::string name = database_.uri().substr(database_.uri().rfind('/') + 1);
  std::string cluster = std::getenv("VANDREL_TEST_DATABASE");
  // The database refuses sessions and drops the server's, as a stopped one would.
  ASSERT_EQ(runOnPostgresql(cluster, "ALTER DATABASE " + name +
                                         " ALLOW_CONNECTIONS false; SELECT pg_terminate_backend(pid) FROM "
                                         "pg_stat_activity WHERE datname = '" +
                                         name + "'"),
            "");
  // The three answers are collected first and judged only after the database is open again, so a
  // failed check cannot leave it closed. Both steps above are needed: barring connections does not
  // end existing sessions, and ending them alone would let the server reconnect.
  auto down = client_->send("GET", origin() + "/readyz", {});
  auto alive = client_->send("GET", origin() + "/healthz", {});
  auto metrics = client_->send("GET", origin() + "/metrics", {});
  ASSERT_EQ(runOnPostgresql(cluster, "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true"), "");
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(alive.status, 200);
  EXPECT_EQ(metrics.body.find("vandrel_database_errors_total 0\n"), std::string::npos) << metrics.body;
  // The server was not restarted in between, so it has to have opened a new session by itself.
  EXPECT_EQ(client_->send("GET", origin() + "/readyz", {}).status, 200);
}

// Every process of the test database's cluster paused (SIGSTOP) and let go again however the
// test ends.
class PausedDatabase {
 public:
  // The process IDs have to be gathered before the first signal, since the query needs a running
  // database. The signals reach processes on this machine only.
  explicit PausedDatabase(const std::string& cluster) {
    std::string pids;
    runOnPostgresql(cluster, "SELECT string_agg(pid::text, ' ') FROM pg_stat_activity", &pids);
    std::istringstream list(pids);
    for (pid_t pid; list >> pid;) pids_.push_back(pid);
    // The main PostgreSQL process has no row in pg_stat_activity, so its ID comes from the first
    // line of its PID file. Left running, it could still accept new connections.
    if (const char* host = std::getenv("PGHOST")) {
      std::ifstream postmaster(std::filesystem::path(host) / "data" / "postmaster.pid");
      pid_t pid = 0;
      if (postmaster >> pid) pids_.push_back(pid);
    }
    for (pid_t pid : pids_) ::kill(pid, SIGSTOP);
  }
  ~PausedDatabase() {
    // A process that has ended since, such as the session that ran the query, makes kill() fail,
    // and the result is ignored.
    for (pid_t pid : pids_) ::kill(pid, SIGCONT);
  }
  PausedDatabase(const PausedDatabase&) = delete;
  PausedDatabase& operator=(const PausedDatabase&) = delete;
  // The query's own session is in its result and gives one ID by itself, so two is the least that
  // shows another process was found.
  bool paused() const { return pids_.size() >= 2; }

 private:
  std::vector<pid_t> pids_;
};

TEST_F(Operations, RoutesThatNeedNoDatabaseAnswerWhileItIsPaused) {
  if (!database_.postgresql()) GTEST_SKIP() << "a paused PostgreSQL";
  auto config = defaultConfig();
  // Two workers against the four requests below: two requests can hold a worker each, and the
  // other two have to queue.
  config.workerThreads = 2;
  startServer(config);
  std::string token = registerGuest();
  // Held in an optional so the database can be let go before the end of the test, while the
  // destructor still does it if the test returns early.
  std::optional<PausedDatabase> paused(std::in_place, std::getenv("VANDREL_TEST_DATABASE"));
  ASSERT_TRUE(paused->paused());
  // More database requests than workers, each stuck until the database comes back.
  std::vector<std::thread> stuck;
  std::atomic<int> stuckAnswered{0};
  for (int i = 0; i < 4; ++i)
    stuck.emplace_back([&] {
      // Each thread has its own client, because a curl handle must not be used by two threads at
      // once.
      HttpsClient client(server_->caCertificate());
      client.send("GET", server_->baseUrl() + "user", {{"Authorization", "Bearer " + token}});
      ++stuckAnswered;
    });
  HttpsClient fresh(server_->caCertificate());  // a new connection: its TLS handshake too
  // EXPECT and not ASSERT from here to the joins: an early return would destroy threads that are
  // still joinable, which ends the whole program.
  EXPECT_EQ(fresh.send("GET", server_->baseUrl() + "ext/timestamp", {}).status, 200);
  EXPECT_EQ(fresh.send("GET", origin() + "/identity/keys", {}).status, 200);
  EXPECT_EQ(fresh.send("GET", origin() + "/healthz", {}).status, 200);
  EXPECT_EQ(fresh.send("GET", origin() + "/metrics", {}).status, 200);
  // Had a database request been answered by now, the replies above would not show that the routes
  // work while the workers wait.
  EXPECT_EQ(stuckAnswered.load(), 0) << "the database requests were still waiting";
  // The database must run again before the joins, or they would wait for requests that can only
  // end by the client's 20-second timeout.
  paused.reset();
  for (auto& thread : stuck) thread.join();
  EXPECT_EQ(get("user", token).status, 200);
}

TEST_F(Operations, HealthAndMetricsMoveToTheirOwnListenerWhenOneIsSet) {
  auto config = defaultConfig();
  // Port 0 asks the system for a free port, so the number actually bound is read back from the
  // server. Leaving metricsPort unset keeps these routes on the main listener, as the earlier
  // tests use them.
  config.metricsPort = 0;
  startServer(config);
  ASSERT_TRUE(server_->metricsPort());
  HttpsClient plain(std::nullopt);
  std::string operations = "http://127.0.0.1:" + std::to_string(*server_->metricsPort());
  EXPECT_EQ(plain.send("GET", operations + "/healthz", {}).status, 200);
  EXPECT_EQ(plain.send("GET", operations + "/metrics", {}).status, 200);
  EXPECT_EQ(plain.send("GET", operations + "/api/v1/ext/timestamp", {}).status, 404);
  EXPECT_EQ(client_->send("GET", origin() + "/metrics", {}).status, 404) << "not on the players' listener";
}

TEST_F(Operations, TheLocalIdentityProviderIsThereOnlyWhenConfigured) {
  auto config = defaultConfig();
  config.social.localIdentityProvider = false;
  startServer(config);
  EXPECT_EQ(
      client_->send("POST", origin() + "/identity/token", {}, R"({"email": "alice@example.com"})").status,
      404);
  EXPECT_EQ(client_->send("GET", origin() + "/identity/keys", {}).status, 404);
  // Login itself stays in place without the local provider: a token it cannot accept gives 401,
  // not the 404 of a missing route.
  EXPECT_EQ(post("auth/login", "", R"({"token": "x.y.z", "provider": "google"})").status, 401);

  config.social.localIdentityProvider = true;
  startServer(config);
  EXPECT_EQ(
      client_->send("POST", origin() + "/identity/token", {}, R"({"email": "alice@example.com"})").status,
      200);

  // Behind a proxy every caller would look local: it starts only when opened on purpose.
  config.behindProxy = true;
  // A proxied server with no trusted proxies is refused too, as a later test shows, so the list is
  // filled to leave the identity provider as the reason.
  config.trustedProxies = {"127.0.0.1"};
  auto refused = GameServer::start(config);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("identity-provider-open"), std::string::npos);
}

TEST_F(Operations, BehindATrustedProxyLimitsCountTheForwardedAddressAndNobodyElsesHeader) {
  auto config = defaultConfig();
  config.behindProxy = true;
  config.trustedProxies = {"127.0.0.1"};
  // With the local identity provider on, a server behind a proxy would refuse to start.
  config.social.localIdentityProvider = false;
  config.registrationsPerHourPerAddress = 2;
  startServer(config);
  ASSERT_TRUE(server_->baseUrl().starts_with("http://")) << "plain HTTP for the proxy";
  auto registerFrom = [&](const std::string& client) {
    // The connection itself comes from this machine, so the server sees the same peer each time
    // and only the header differs.
    return client_->send("POST", server_->baseUrl() + "auth/register", {{"X-Forwarded-For", client}}).status;
  };
  EXPECT_EQ(registerFrom("203.0.113.5"), 201);
  EXPECT_EQ(registerFrom("203.0.113.5"), 201);
  EXPECT_EQ(registerFrom("203.0.113.5"), 429);
  EXPECT_EQ(registerFrom("203.0.113.6"), 201) << "another player behind the same proxy";

  // The same requests from a sender that is not a trusted proxy: one address, whatever it claims.
  config.trustedProxies = {"10.9.9.9"};
  startServer(config);
  // The sender is no longer in the list, so its three claimed addresses count as one, and the
  // third registration passes the limit of two.
  EXPECT_EQ(registerFrom("203.0.113.7"), 201);
  EXPECT_EQ(registerFrom("203.0.113.8"), 201);
  EXPECT_EQ(registerFrom("203.0.113.9"), 429);

  config.trustedProxies = {};
  auto refused = GameServer::start(config);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("--trusted-proxies"), std::string::npos);
}

TEST_F(Operations, AnOperatorsCertificateIsCheckedAtStart) {
  // No server has been started in this test to create the folder, and the certificates are written
  // into it.
  std::filesystem::create_directories(dataDir_);
  auto ca = makeOutsideCa(dataDir_, "operator");
  // The first two pairs share the CA and the host name, so joining one's chain to the other's key
  // leaves the key as the only mismatch.
  auto good = makeServerPair(dataDir_, "good", ca, "game.vandrel.test");
  auto other = makeServerPair(dataDir_, "other", ca, "game.vandrel.test");
  // The last two arguments bound the validity in seconds from now: this one ended an hour ago, and
  // the next begins in an hour.
  auto expired = makeServerPair(dataDir_, "expired", ca, "game.vandrel.test", -7200, -3600);
  auto early = makeServerPair(dataDir_, "early", ca, "game.vandrel.test", 3600, 7200);
  struct Case {
    std::filesystem::path chain, key;
    std::string says;
  } cases[] = {
      {good.chain, other.key, "does not belong"},
      {expired.chain, expired.key, "expired"},
      {early.chain, early.key, "not valid yet"},
      {dataDir_ / "missing.pem", good.key, "cannot read the certificate"},
      {good.chain, {}, "go together"},
  };
  // Each row has one defect and its own expected words, so a refusal for some other reason fails
  // the test. The last row gives a chain with no key, since either one alone is refused.
  for (const auto& c : cases) {
    auto config = defaultConfig();
    config.tlsCertificate = c.chain;
    config.tlsKey = c.key;
    auto started = GameServer::start(config);
    ASSERT_TRUE(std::holds_alternative<std::string>(started)) << c.says;
    EXPECT_NE(std::get<std::string>(started).find(c.says), std::string::npos)
        << std::get<std::string>(started);
  }
}

}  // namespace
}  // namespace vandrel::server::test
