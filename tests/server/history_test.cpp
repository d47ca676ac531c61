// Day-by-day progress history and the flag on a best level that rose faster than play allows.

#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

class History : public SocialTest {
 protected:
  void SetUp() override {
    auto config = socialConfig();
    config.history.keepLatest = 2;
    config.history.keepDailyDays = 3;
    startServer(config);
    token_ = registerGuest();
  }
  Answer uploadLevel(int bestLevel, int balls = 340) {
    auto doc = validDocument();
    doc["BestLevel"] = bestLevel;
    doc["Balls"] = balls;
    return uploadDocument(token_, doc);
  }
  std::string storedFlags() { return sql("SELECT COALESCE(flagged, '') FROM progress_documents"); }
  std::string token_;
};

TEST_F(History, TheFirstUploadOfEachDayOutlivesTheLatestUploadsForItsDays) {
  const std::int64_t day = 86400;
  now_ = kStart - kStart % day + 3600;  // one in the morning, UTC
  for (int d = 0; d < 5; ++d) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(uploadLevel(10 + d, 100 + 3 * d + i).status, 200);
      now_ += 600;
    }
    now_ += day - 1800;
  }
  auto history = server_->store().progressHistory(idOf(token_));
  std::vector<std::pair<std::int64_t, bool>> seen;
  for (const auto& entry : history) seen.emplace_back(entry.bestLevel, entry.daily);
  // The latest two, then one per day while it is younger than three days.
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, bool>>{
                      {14, false}, {14, false}, {14, true}, {13, true}, {12, true}}));
}

TEST_F(History, ABestLevelRisingFasterThanPlayIsStoredAndFlagged) {
  ASSERT_EQ(uploadLevel(10).status, 200);
  now_ += 60;  // three levels' time, and one of slack
  ASSERT_EQ(uploadLevel(14).status, 200);
  EXPECT_EQ(storedFlags(), "");
  now_ += 60;
  ASSERT_EQ(uploadLevel(30).status, 200);  // stored all the same
  EXPECT_NE(storedFlags().find("BestLevel rose from 14 to 30 in 60 s"), std::string::npos) << storedFlags();
  EXPECT_EQ(nlohmann::json::parse(account(token_)["profile"]["data"].get<std::string>())["BestLevel"], 30);
}

// Uploads that lower and raise the best level in turn each leave a restore point: their number
// and total size stay bounded, oldest dropped first, and the latest sign-in's restore point stays.
TEST_F(History, RestorePointsAreBoundedByNumberAndSizeAndTheSignInOneStays) {
  auto config = socialConfig();
  config.history.maxRestorePoints = 3;
  startServer(config);
  auto doc = validDocument();
  doc["BestLevel"] = 40;
  std::string first = registerGuest();
  ASSERT_EQ(uploadDocument(first, doc).status, 200);
  signIn(first, idToken("bound@example.org"));
  std::string token = signIn(registerGuest(), idToken("bound@example.org"))["token"];  // an existing account
  now_ += 3600;  // past the sign-in's hold
  auto restorePoints = [&] {
    return sql("SELECT COUNT(*) FROM progress_history WHERE reason = 'restore point'");
  };
  for (int i = 0; i < 40; ++i) {
    doc["BestLevel"] = 11 + i % 2;
    doc["Balls"] = i;
    ASSERT_EQ(uploadDocument(token, doc).status, 200);
    now_ += 30;
  }
  EXPECT_EQ(restorePoints(), "3");
  EXPECT_EQ(sql("SELECT best_level FROM progress_history WHERE sign_in = 1"), "40");
  EXPECT_EQ(sql("SELECT MAX(version) FROM progress_history WHERE reason = 'restore point' AND sign_in = 0"),
            "39");  // the newest stay

  // By size: room for about two documents.
  auto size = sql("SELECT size FROM progress_history ORDER BY version DESC LIMIT 1");
  config.history.maxRestorePoints = 100;
  config.history.maxRestorePointBytes = std::stoll(size) * 5 / 2;
  startServer(config);
  for (int i = 0; i < 10; ++i) {
    doc["BestLevel"] = 11 + i % 2;
    doc["Balls"] = 100 + i;
    ASSERT_EQ(uploadDocument(token, doc).status, 200);
    now_ += 30;
  }
  EXPECT_EQ(restorePoints(), "2") << "the sign-in's, and one more by size";
  EXPECT_EQ(sql("SELECT COUNT(*) FROM progress_history WHERE sign_in = 1"), "1");
}

// Past the per-account rate an upload answers 503: the client keeps it pending and sends it at
// its next check, so nothing is lost; other accounts are not slowed.
TEST_F(History, UploadsPastThePerAccountRateAnswer503UntilTheMinuteIsOver) {
  auto config = socialConfig();
  config.uploadsPerMinutePerAccount = 3;
  startServer(config);
  now_ = kStart - kStart % 60;
  token_ = registerGuest();
  std::string token = token_, other = registerGuest();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(uploadLevel(10 + i).status, 200);
  EXPECT_EQ(uploadLevel(20).status, 503);
  EXPECT_EQ(uploadDocument(other, validDocument()).status, 200);
  now_ += 60;
  EXPECT_EQ(uploadLevel(20).status, 200);
  EXPECT_EQ(nlohmann::json::parse(account(token)["profile"]["data"].get<std::string>())["BestLevel"], 20);
}

}  // namespace
}  // namespace vandrel::server::test
