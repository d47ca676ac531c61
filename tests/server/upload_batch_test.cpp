// Uploads that arrive together are committed together: every one still gets its own version,
// in order per player, and none is lost or answered before it is stored.

#include <thread>

#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

class UploadBatches : public ServerTest {};

TEST_F(UploadBatches, ConcurrentUploadsOfOnePlayerAndOfManyEachGetTheirOwnVersion) {
  auto config = defaultConfig();
  config.ioThreads = 4;
  startServer(config);
  std::string shared = registerGuest();
  std::vector<std::string> own;
  for (int i = 0; i < 4; ++i) own.push_back(registerGuest());

  constexpr int kEach = 25;
  std::vector<std::thread> threads;
  std::atomic<int> acknowledged{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      HttpsClient client(server_->caCertificate());
      const std::string& token = t < 4 ? shared : own[static_cast<std::size_t>(t - 4)];
      for (int i = 0; i < kEach; ++i) {
        auto doc = validDocument();
        doc["Balls"] = t * 1000 + i;
        auto answer =
            client.send("POST", server_->baseUrl() + "user/synchronize",
                        {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}},
                        nlohmann::json{{"data", doc.dump()}}.dump());
        if (answer.status == 200) ++acknowledged;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(acknowledged, 8 * kEach);

  // The shared account: one version per upload, the latest 20 in the history, newest first, and
  // the day's first upload kept beside them.
  auto history = server_->store().progressHistory(1);
  ASSERT_EQ(history.size(), 21u);
  EXPECT_TRUE(history.back().daily);
  EXPECT_EQ(history.back().version, 1);
  history.pop_back();
  EXPECT_EQ(history.front().version, 4 * kEach);
  for (std::size_t i = 1; i < history.size(); ++i) EXPECT_EQ(history[i].version, history[i - 1].version - 1);
  EXPECT_EQ(history.front().document, account(shared)["profile"]["data"].get<std::string>());
  for (int t = 4; t < 8; ++t) {
    auto stored = nlohmann::json::parse(
        account(own[static_cast<std::size_t>(t - 4)])["profile"]["data"].get<std::string>());
    EXPECT_EQ(stored["Balls"], t * 1000 + kEach - 1);
  }
}

}  // namespace
}  // namespace vandrel::server::test
