#pragma once
// The repository on one SQLite file (WAL). Each io thread borrows a connection of its own from a
// small pool, so requests on different threads never share one; SQLite serialises the writers.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/store/repository.hpp"
#include "server/store/sqlite_checkpointer.hpp"
#include "server/store/sqlite_database.hpp"

namespace vandrel::server {

class SqliteRepository final : public Repository {
 public:
  // Opens the file and brings its schema up to date; the text says what failed.
  static std::variant<std::unique_ptr<SqliteRepository>, std::string> open(const std::filesystem::path& file,
                                                                           int busyTimeoutMs = 5000);

  ~SqliteRepository() override;
  AccountId createGuest(const NewGuest& guest) override;
  std::optional<AccountId> accountForToken(const std::string& tokenHash, UnixSeconds now) override;
  std::optional<Account> account(AccountId id, std::optional<UnixSeconds> seenAt) override;
  void setDisplayName(AccountId id, const std::string& name) override;
  SaveOutcome saveProgress(AccountId id, const ProgressUpload& upload, const HistoryPolicy& policy) override;
  void saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy, SaveDone done) override;
  std::vector<HistoryEntry> progressHistory(AccountId id) override;
  std::vector<PlayerSummary> players(AccountId afterId, int limit) override;
  std::optional<PlayerSummary> player(AccountId id) override;
  std::optional<AccountId> findAccount(const std::string& usernameOrInviteCode) override;
  int revokeTokens(AccountId id, UnixSeconds now) override;

  // Friends, gifts, news, challenges (sqlite_social_repository.cpp)
  SocialRepository& social() override;

 private:
  SqliteRepository(std::filesystem::path file, int busyTimeoutMs)
      : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs), checkpointer_(file_, busyTimeoutMs) {}
  std::unique_ptr<Database> connect();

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
    Lease(SqliteRepository& owner, std::unique_ptr<Database> db) : owner_(owner), db_(std::move(db)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Database& operator*() { return *db_; }
    Database* operator->() { return db_.get(); }

   private:
    SqliteRepository& owner_;
    std::unique_ptr<Database> db_;
  };
  Lease lease();

  std::filesystem::path file_;
  int busyTimeoutMs_;
  Checkpointer checkpointer_;  // outlives the connections that report to it
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
  // Uploads waiting for the next batch, written by a thread of their own (started when the first
  // upload has to wait) on a connection of its own; one that finds nothing being written is
  // written at once by its caller. `committing_`: the writer connection is in use.
  std::mutex batchMutex_;
  std::condition_variable batchWaiting_;
  bool closing_ = false;
  bool committing_ = false;
  std::vector<PendingUpload> pending_;
  std::unique_ptr<Database> writer_;
  std::thread writerThread_;

  // Friends, gifts, news, challenges
  friend class SqliteSocialRepository;
  std::shared_ptr<SocialRepository> social_;
  // Tournaments, cup, phone (sqlite_competition_repository.cpp)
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
  std::optional<std::string> removeScore(std::int64_t competitionId, AccountId account) override;
  std::vector<OutboxMessage> smsOutbox(int latest) override;
  AccountId createSeedPlayer(const SeedPlayer& player) override;
  void seedScore(std::int64_t competitionId, AccountId account, double score, UnixSeconds reachedAt) override;
};

}  // namespace vandrel::server
