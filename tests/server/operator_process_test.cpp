// The standalone executable as an operator runs it: an outside CA's certificate reached by its DNS
// name and swapped on SIGHUP under a live connection, a log output nobody reads, and a fresh data
// folder that holds no demo data until asked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <random>
#include <regex>
#include <thread>

#include "server/https_client.hpp"
#include "server/server_process.hpp"
#include "server/test_certificates.hpp"

namespace vandrel::server::test {
namespace {

// Runs the server binary as a child process against a data folder of its own and checks it from
// outside through HTTPS requests, log text, signals and exit codes. The fixture makes a randomly
// named folder under the system's temp directory, and the tests also keep their certificates and
// backup there. Each ServerProcess is a local of a test body, so it is gone before the fixture's
// destructor deletes the folder. Tests check baseUrl() for emptiness before the first request,
// since later URLs are built from it.
class OperatorProcess : public ::testing::Test {
 protected:
  OperatorProcess() {
    std::random_device seed;
    dataDir_ = std::filesystem::temp_directory_path() / ("vandrel-operator-" + std::to_string(seed()));
    std::filesystem::create_directories(dataDir_);
  }
  ~OperatorProcess() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  static std::string portOf(const std::string& baseUrl) {
    std::smatch match;
    std::regex_search(baseUrl, match, std::regex(":([0-9]+)/"));
    return match[1];
  }

  // Waits for a line in the log (a reload's report); false after 20 s.
  static bool logShows(const ServerProcess& server, const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      // Searches the whole log so far, not just new lines, so a caller must wait for text that no
      // earlier step has already produced.
      if (server.log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Overwrites the files at the paths the server got on its command line. Signal the server only
  // after this returns: between the two copies the chain and the key belong to different pairs.
  static void install(const ServerPair& pair, const std::filesystem::path& chain,
                      const std::filesystem::path& key) {
    std::filesystem::copy_file(pair.chain, chain, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(pair.key, key, std::filesystem::copy_options::overwrite_existing);
  }

  // std::system gives a wait status, not an exit code: on Linux, exit code 1 arrives as 256. The
  // -1 for an abnormal end cannot be mistaken for a real code, which is 0 to 255.
  static int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dataDir_;
};

TEST_F(OperatorProcess, AnOutsideCasCertificateByItsDnsNameIsSwappedOnSighupUnderALiveConnection) {
  const std::string name = "game.vandrel.test";
  auto first = makeOutsideCa(dataDir_, "first");
  auto second = makeOutsideCa(dataDir_, "second");
  auto chain = dataDir_ / "live.pem", key = dataDir_ / "live.key";
  install(makeServerPair(dataDir_, "one", first, name), chain, key);
  ServerProcess server(dataDir_, {},
                       ProcessOptions{{"--tls-cert", chain.string(), "--tls-key", key.string()}});
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  std::string port = portOf(server.baseUrl());
  std::string url = "https://" + name + ":" + port + "/api/v1/ext/timestamp";
  auto clientTrusting = [&](const OutsideCa& ca) {
    auto client = std::make_unique<HttpsClient>(ca.certificate);
    client->resolve(name + ":" + port + ":127.0.0.1");
    return client;
  };

  auto live = clientTrusting(first);
  auto answer = live->send("GET", url, {});
  ASSERT_EQ(answer.status, 200) << curl_easy_strerror(answer.error);
  EXPECT_EQ(HttpsClient(first.certificate).send("GET", server.baseUrl() + "ext/timestamp", {}).error,
            CURLE_PEER_FAILED_VERIFICATION)
      << "the certificate names the DNS name, not the address";
  // The control for the swap: the second CA must fail now, or its success after SIGHUP would prove
  // nothing.
  EXPECT_EQ(clientTrusting(second)->send("GET", url, {}).error, CURLE_PEER_FAILED_VERIFICATION);

  install(makeServerPair(dataDir_, "two", second, name), chain, key);
  server.signal(SIGHUP);
  // The signal returns before the reload is done, so wait for its report before testing the new
  // pair.
  ASSERT_TRUE(logShows(server, "certificate and key read again")) << server.log();
  answer = live->send("GET", url, {});
  EXPECT_EQ(answer.status, 200);
  // This client trusts only the first CA, so a reconnect would also have failed verification
  // against the new certificate.
  EXPECT_EQ(answer.newConnections, 0) << "the keep-alive connection stayed up";
  EXPECT_EQ(clientTrusting(second)->send("GET", url, {}).status, 200) << "new connections get the new pair";
  EXPECT_EQ(clientTrusting(first)->send("GET", url, {}).error, CURLE_PEER_FAILED_VERIFICATION);

  // A bad pair on the next SIGHUP is reported and the one in use stays.
  std::filesystem::copy_file(makeServerPair(dataDir_, "three", first, name).key, key,
                             std::filesystem::copy_options::overwrite_existing);
  // The chain on disk is still that of "two" while the key is now that of "three", so they do not
  // match.
  server.signal(SIGHUP);
  ASSERT_TRUE(logShows(server, "the certificate was not replaced")) << server.log();
  EXPECT_EQ(clientTrusting(second)->send("GET", url, {}).status, 200);
  EXPECT_EQ(server.stop(SIGTERM), 0) << server.log();
}

TEST_F(OperatorProcess, ALogOutputNobodyReadsDropsLinesAndCountsThemButStopsNoRequest) {
  // A Linux pipe holds 64 KiB by default, about 70 lines of 900 characters. With 1024 more in the
  // queue, the 10,000 requests below far exceed what can be held if each one logs its path.
  ServerProcess server(dataDir_, {}, ProcessOptions{{"--log-queue-lines", "1024"}, /*stalledLog=*/true});
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  constexpr int kThreads = 4, kEach = 2500;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      HttpsClient client(server.caFile());
      // A long path makes each line long, so the pipe fills early.
      std::string url = server.baseUrl() + "ext/timestamp?padding=" + std::string(900, 'p');
      for (int i = 0; i < kEach; ++i)
        if (client.send("GET", url, {}).status == 200) ++answered;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answered.load(), kThreads * kEach);

  auto base = server.baseUrl();
  // The base URL ends in "/api/v1/", which is 8 characters; cutting them leaves scheme, host and
  // port, because /metrics lies outside the API path.
  auto metrics = HttpsClient(server.caFile()).send("GET", base.substr(0, base.size() - 8) + "/metrics", {});
  ASSERT_EQ(metrics.status, 200);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(metrics.body, match, std::regex("vandrel_log_lines_dropped_total ([0-9]+)")));
  EXPECT_GT(std::stoll(match[1]), 0) << metrics.body;
  EXPECT_EQ(server.stop(SIGTERM), 0) << "the stop does not wait for the stalled output";
}

TEST_F(OperatorProcess, AFreshFolderHoldsNoDemoDataUntilTheOperatorAsksForIt) {
  std::string binary = VANDREL_SERVER_BINARY;
  EXPECT_EQ(run(binary + " --version > /dev/null"), 0);
  {
    ServerProcess server(dataDir_);
    ASSERT_FALSE(server.baseUrl().empty()) << server.log();
    HttpsClient client(server.caFile());
    EXPECT_EQ(client.send("GET", server.baseUrl() + "news", {}).json()["data"], nlohmann::json::array());
    auto base = server.baseUrl();
    EXPECT_EQ(client
                  .send("POST", base.substr(0, base.size() - 8) + "/identity/token", {},
                        R"({"email": "alice@example.com"})")
                  .status,
              404)
        << "no local identity provider unless configured";
    // Stopped here so that the seeding below works on a folder no server is using.
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  // Options in any order; seeding twice seeds once.
  std::string admin = binary + " admin seed-demo --data-dir " + dataDir_.string() + " > /dev/null";
  EXPECT_EQ(run(admin), 0);
  // The exit code is 0 both times, so only the news count further down, 1 and not 2, shows that
  // the second run added nothing.
  EXPECT_EQ(run(admin), 0);
  ServerProcess server(dataDir_);
  ASSERT_FALSE(server.baseUrl().empty()) << server.log();
  HttpsClient client(server.caFile());
  EXPECT_EQ(client.send("GET", server.baseUrl() + "news", {}).json()["data"].size(), 1u);

  // A live folder's online backup, checked; an existing file is never overwritten.
  auto copy = dataDir_ / "backup.db";
  std::string backup =
      binary + " admin --data-dir " + dataDir_.string() + " backup " + copy.string() + " > /dev/null 2>&1";
  // The server started above is still running, which makes this a backup of a database in use.
  EXPECT_EQ(run(backup), 0);
  EXPECT_GT(std::filesystem::file_size(copy), 0u);
  EXPECT_EQ(run(backup), 1);
}

}  // namespace
}  // namespace vandrel::server::test
