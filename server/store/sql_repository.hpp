#pragma once
// The repository on SQL: one SQLite file (WAL), or a PostgreSQL database that several server
// processes share. Each io thread borrows a connection of its own from a small pool, so requests
// on different threads never share one. The statements are written once for both engines; what
// keeps concurrent writers apart is the engine's: SQLite has one writer at a time, PostgreSQL
// runs every transaction SERIALIZABLE (pg_database.hpp) and retrying_repository.hpp runs a call
// again when PostgreSQL turned it away as a conflict.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/store/pg_settings.hpp"
#include "server/store/repository.hpp"
#include "server/store/sql_connection.hpp"

namespace vandrel::server {

class SqlRepository final : public Repository {
 public:
  // Opens the file and brings its schema up to date; the text says what failed.
  static std::variant<std::unique_ptr<SqlRepository>, std::string> openSqlite(
      const std::filesystem::path& file, int busyTimeoutMs = 5000);
  // Connects to a PostgreSQL database (a libpq URI) and brings its schema up to date.
  static std::variant<std::unique_ptr<SqlRepository>, std::string> openPostgresql(
      const std::string& uri, const PgTimeouts& timeouts = {});

  ~SqlRepository() override;
  AccountId createGuest(const NewGuest& guest) override;
  std::optional<AccountId> accountForToken(const std::string& tokenHash, UnixSeconds now,
                                           std::int64_t lifetimeSeconds) override;
  bool revokeToken(const std::string& tokenHash, UnixSeconds now) override;
  std::optional<Account> account(AccountId id, std::optional<UnixSeconds> seenAt) override;
  void setDisplayName(AccountId id, const std::string& name) override;
  SaveOutcome saveProgress(AccountId id, const ProgressUpload& upload, const HistoryPolicy& policy) override;
  void saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy, SaveDone done) override;
  bool writesUploadsItself() const override { return dialect_ == SqlDialect::sqlite; }
  std::vector<HistoryEntry> progressHistory(AccountId id) override;
  std::vector<PlayerSummary> players(AccountId afterId, int limit) override;
  std::optional<PlayerSummary> player(AccountId id) override;
  std::optional<AccountId> findAccount(const std::string& usernameOrInviteCode) override;
  int revokeTokens(AccountId id, UnixSeconds now) override;

  // Friends, gifts, news, challenges (sql_social_repository.cpp)
  SocialRepository& social() override;
  bool countEvent(const std::string& scope, const std::string& key, int limit, std::int64_t windowSeconds,
                  UnixSeconds now) override;
  int recentEvents(const std::string& scope, const std::string& key, std::int64_t windowSeconds,
                   UnixSeconds now) override;

 private:
  using Connect = std::function<std::unique_ptr<Database>()>;
  static std::variant<std::unique_ptr<SqlRepository>, std::string> openWith(Connect connect);
  explicit SqlRepository(Connect connect) : connect_(std::move(connect)) {}
  SaveOutcome saveProgressNow(AccountId id, const ProgressUpload& upload, const HistoryPolicy& policy);
  struct PendingUpload {
    AccountId id;
    ProgressUpload upload;
    HistoryPolicy policy;
    SaveDone done;
    std::variant<SaveOutcome, std::string> result;
  };
  void writeBatches();
  static void answer(std::vector<PendingUpload>& batch);
  void commitBatch(std::vector<PendingUpload>& batch);
  SaveOutcome writeProgress(Database& db, AccountId id, const ProgressUpload& upload,
                            const HistoryPolicy& policy);

  // A connection for the length of one call, back to the pool afterwards.
  class Lease {
   public:
    Lease(SqlRepository& owner, std::unique_ptr<Database> db) : owner_(owner), db_(std::move(db)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Database& operator*() { return *db_; }
    Database* operator->() { return db_.get(); }

   private:
    SqlRepository& owner_;
    std::unique_ptr<Database> db_;
  };
  Lease lease();

  Connect connect_;  // before the pool: it may hold what the connections report to
  SqlDialect dialect_ = SqlDialect::sqlite;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
  // SQLite's uploads waiting for the next batch, written by a thread of their own (started when
  // the first upload has to wait) on a connection of its own; one that finds nothing being
  // written is written at once by its caller. `committing_`: the writer connection is in use.
  std::mutex batchMutex_;
  std::condition_variable batchWaiting_;
  bool closing_ = false;
  bool committing_ = false;
  std::vector<PendingUpload> pending_;
  std::unique_ptr<Database> writer_;
  std::thread writerThread_;  // last of the batch members: joined before they go

  // Friends, gifts, news, challenges
  friend class SqlSocialRepository;
  std::shared_ptr<SocialRepository> social_;
  // Tournaments, cup, phone (sql_competition_repository.cpp)
 public:
  std::optional<Competition> runningCompetition(CompetitionKind kind, UnixSeconds now) override;
  std::optional<Competition> nextCompetition(CompetitionKind kind, UnixSeconds now) override;
  Board board(CompetitionKind kind, std::optional<AccountId> viewer, UnixSeconds now, int topRows) override;
  std::vector<BoardRow> friendsOnBoard(CompetitionKind kind, AccountId viewer, UnixSeconds now) override;
  ScoreOutcome submitScore(const ScoreSubmission& submission) override;
  std::optional<PrizeReport> reportPrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                                         std::int64_t expirySeconds) override;
  bool consumePrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                    std::int64_t expirySeconds) override;
  bool hasVerifiedPhone(AccountId account) override;
  std::optional<std::int64_t> bestFinalRank(CompetitionKind kind, AccountId account,
                                            UnixSeconds now) override;
  PhoneRequestOutcome requestPhoneCode(const PhoneCodeRequest& request) override;
  PhoneVerifyOutcome verifyPhoneCode(AccountId account, const std::string& codeHash, UnixSeconds now,
                                     int maxWrongTries) override;
  std::optional<std::string> openCompetition(const NewCompetition& competition, std::int64_t* id) override;
  std::vector<Competition> competitions(std::optional<CompetitionKind> kind) override;
  std::vector<Prize> prizes(std::int64_t competitionId) override;
  std::optional<std::string> setPrizes(std::int64_t competitionId, const std::vector<Prize>& prizes) override;
  std::optional<std::string> setCaption(std::int64_t competitionId, const std::string& caption) override;
  std::optional<std::string> closeCompetition(std::int64_t competitionId, UnixSeconds now) override;
  int settleFinished(UnixSeconds now) override;
  std::vector<BoardRow> standings(std::int64_t competitionId, int limit) override;
  std::vector<HeldScore> heldScores(std::int64_t competitionId) override;
  std::optional<std::string> removeScore(std::int64_t competitionId, AccountId account) override;
  std::vector<OutboxMessage> smsOutbox(int latest) override;
  AccountId createSeedPlayer(const SeedPlayer& player) override;
  void seedScore(std::int64_t competitionId, AccountId account, double score, UnixSeconds reachedAt) override;
};

}  // namespace vandrel::server
