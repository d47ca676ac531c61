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

}  // namespace
}  // namespace vandrel::server::test
