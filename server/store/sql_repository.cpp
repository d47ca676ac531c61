#include "server/store/sql_repository.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <future>

#include "server/store/pg_database.hpp"
#include "server/store/sql_migrations.hpp"
#include "server/store/sqlite_checkpointer.hpp"
#include "server/store/sqlite_database.hpp"

namespace vandrel::server {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 3600;
// A token's last use is written at most this often, so reads stay reads.
constexpr std::int64_t kTokenUseGranularity = 3600;
constexpr std::int64_t kLastSeenGranularity = 60;

// One account's uploads one after another on PostgreSQL: a session lock taken before the
// transaction (so before its snapshot), where two uploads of one account in SERIALIZABLE
// transactions would conflict and run again. Uploads of other accounts go on side by side.
class AccountUploadLock {
 public:
  AccountUploadLock(Database& db, AccountId id) : db_(db), key_((std::int64_t{0x5644} << 48) ^ id) {
    db_.prepare("SELECT pg_advisory_lock(?)").bindAll(key_).run();
  }
  ~AccountUploadLock() {
    try {
      db_.prepare("SELECT pg_advisory_unlock(?)").bindAll(key_).run();
    } catch (const StorageError&) {
      // A lost connection has let go of its locks already.
    }
  }
  AccountUploadLock(const AccountUploadLock&) = delete;
  AccountUploadLock& operator=(const AccountUploadLock&) = delete;

 private:
  Database& db_;
  std::int64_t key_;
};

// Restore points past the policy's number or total size go, oldest first, so that uploads which
// lower and raise the best level in turn cannot grow an account's history without end. The
// latest sign-in's restore point (what a guest's stale upload may have replaced) always stays.
void boundRestorePoints(Database& db, AccountId id, std::int64_t currentVersion,
                        const HistoryPolicy& policy) {
  auto& points = db.prepare(
      "SELECT version, size, sign_in FROM progress_history WHERE account_id = ? AND reason = 'restore point' "
      "AND version < ? ORDER BY version DESC");
  points.bindAll(id, currentVersion);
  struct Point {
    std::int64_t version, size;
    bool signIn;
  };
  std::vector<Point> newestFirst;
  while (points.step()) newestFirst.push_back({points.integer(0), points.integer(1), points.integer(2) != 0});
  points.reset();
  // The sign-in's takes its place in the bound first; the others fill what is left, newest first.
  int kept = 0;
  std::int64_t bytes = 0;
  auto signIn = std::find_if(newestFirst.begin(), newestFirst.end(), [](const Point& p) { return p.signIn; });
  if (signIn != newestFirst.end()) {
    kept = 1;
    bytes = signIn->size;
  }
  std::vector<std::int64_t> dropped;
  for (auto it = newestFirst.begin(); it != newestFirst.end(); ++it) {
    if (it == signIn) continue;
    if (kept >= policy.maxRestorePoints || bytes + it->size > policy.maxRestorePointBytes) {
      dropped.push_back(it->version);
      continue;
    }
    ++kept;
    bytes += it->size;
  }
  for (auto version : dropped)
    db.prepare("DELETE FROM progress_history WHERE account_id = ? AND version = ?")
        .bindAll(id, version)
        .run();
}

}  // namespace

std::variant<std::unique_ptr<SqlRepository>, std::string> SqlRepository::openWith(Connect connect) {
  std::unique_ptr<SqlRepository> repository(new SqlRepository(std::move(connect)));
  try {
    auto db = repository->connect_();
    repository->dialect_ = db->dialect();
    migrate(*db);
    repository->idle_.push_back(std::move(db));
  } catch (const StorageError& e) {
    return std::string(e.what());
  }
  return repository;
}

std::variant<std::unique_ptr<SqlRepository>, std::string> SqlRepository::openSqlite(
    const std::filesystem::path& file, int busyTimeoutMs) {
  // Token hashes and progress live here: a new database is its owner's alone (SQLite gives the
  // journal files the database's mode).
  if (int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  // Outlives the connections that report to it: the function holding it goes after the pool.
  auto checkpointer = std::make_shared<Checkpointer>(file, busyTimeoutMs);
  return openWith([file, busyTimeoutMs, checkpointer]() -> std::unique_ptr<Database> {
    auto db = SqliteDatabase::open(file, busyTimeoutMs);
    checkpointer->attach(*db);
    return db;
  });
}

std::variant<std::unique_ptr<SqlRepository>, std::string> SqlRepository::openPostgresql(
    const std::string& uri, const PgTimeouts& timeouts) {
  return openWith([uri, timeouts]() -> std::unique_ptr<Database> { return PgDatabase::open(uri, timeouts); });
}

SqlRepository::Lease::~Lease() {
  // A connection that was lost is closed here; the next lease connects again.
  if (!db_->usable()) return;
  std::lock_guard lock(owner_.mutex_);
  owner_.idle_.push_back(std::move(db_));
}

SqlRepository::Lease SqlRepository::lease() {
  for (;;) {
    std::unique_ptr<Database> db;
    {
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      db = std::move(idle_.back());
      idle_.pop_back();
    }
    // One lost while idle is closed here and the next one tried, or a new one made.
    if (db->alive()) return Lease(*this, std::move(db));
  }
  return Lease(*this, connect_());
}

AccountId SqlRepository::createGuest(const NewGuest& guest) {
  auto db = lease();
  Transaction transaction(*db);
  std::string inviteCode;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 16) throw StorageError("no free invite code after 16 draws");
    inviteCode = guest.nextInviteCode();
    auto& taken = db->prepare("SELECT 1 FROM accounts WHERE invite_code = ?").bindAll(inviteCode);
    bool used = taken.step();
    taken.reset();
    if (!used) break;
  }
  // The username is made from the id, which exists only once the row does.
  db->prepare(
        "INSERT INTO accounts (username, invite_code, created_at, last_seen_at, created_from) "
        "VALUES ('new:' || ?, ?, ?, ?, ?)")
      .bindAll(inviteCode, inviteCode, guest.now, guest.now, guest.createdFrom)
      .run();
  AccountId id = db->lastInsertId();
  db->prepare("UPDATE accounts SET username = 'player' || id WHERE id = ?").bindAll(id).run();
  db->prepare(
        "INSERT INTO tokens (token_hash, account_id, kind, created_at, last_used_at, expires_at) VALUES (?, "
        "?, "
        "'guest', ?, ?, ?)")
      .bindAll(Blob{guest.tokenHash}, id, guest.now, guest.now, orNull(guest.tokenExpiresAt))
      .run();
  transaction.commit();
  return id;
}

std::optional<AccountId> SqlRepository::accountForToken(const std::string& tokenHash, UnixSeconds now,
                                                        std::int64_t lifetimeSeconds) {
  auto db = lease();
  auto& query = db->prepare(
      "SELECT account_id, last_used_at, expires_at FROM tokens WHERE token_hash = ? AND revoked_at IS NULL");
  query.bindAll(Blob{tokenHash});
  if (!query.step()) return std::nullopt;
  AccountId id = query.integer(0);
  std::int64_t lastUsed = query.integer(1);
  auto expires = query.optionalInteger(2);
  query.reset();
  if (expires && *expires <= now) return std::nullopt;
  // The expiry slides with use, written as seldom as the last use (so reads stay reads): a token
  // in use never lapses.
  if (now - lastUsed >= kTokenUseGranularity)
    db->prepare("UPDATE tokens SET last_used_at = ?, expires_at = ? WHERE token_hash = ?")
        .bindAll(now, lifetimeSeconds > 0 ? SqlValue(now + lifetimeSeconds) : SqlValue(nullptr),
                 Blob{tokenHash})
        .run();
  return id;
}

bool SqlRepository::revokeToken(const std::string& tokenHash, UnixSeconds now) {
  auto db = lease();
  Transaction transaction(*db);
  auto& live = db->prepare("SELECT 1 FROM tokens WHERE token_hash = ? AND revoked_at IS NULL");
  bool found = live.bindAll(Blob{tokenHash}).step();
  live.reset();
  db->prepare("UPDATE tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL")
      .bindAll(now, Blob{tokenHash})
      .run();
  transaction.commit();
  return found;
}

std::optional<Account> SqlRepository::account(AccountId id, std::optional<UnixSeconds> seenAt) {
  auto db = lease();
  auto& query = db->prepare(
      "SELECT a.id, a.username, a.display_name, a.invite_code, a.email, h.document, a.last_seen_at FROM "
      "accounts a LEFT JOIN progress_documents p ON p.account_id = a.id "
      "LEFT JOIN progress_history h ON h.account_id = p.account_id AND h.version = p.version WHERE a.id = ?");
  query.bindAll(id);
  if (!query.step()) return std::nullopt;
  Account out{query.integer(0), query.text(1),         query.optionalText(2),
              query.text(3),    query.optionalText(4), query.optionalText(5)};
  std::int64_t lastSeen = query.integer(6);
  query.reset();
  // Only a visit a while after the last one noted is written: the client reads its account in
  // bursts, and a write per read would make every read wait for the one writer.
  if (seenAt && *seenAt - lastSeen >= kLastSeenGranularity)
    db->prepare("UPDATE accounts SET last_seen_at = ? WHERE id = ?").bindAll(*seenAt, id).run();
  return out;
}

void SqlRepository::setDisplayName(AccountId id, const std::string& name) {
  auto db = lease();
  db->prepare("UPDATE accounts SET display_name = ? WHERE id = ?").bindAll(name, id).run();
}

SqlRepository::~SqlRepository() {
  {
    std::lock_guard lock(batchMutex_);
    closing_ = true;
  }
  batchWaiting_.notify_all();
  if (writerThread_.joinable()) writerThread_.join();
}

SaveOutcome SqlRepository::saveProgress(AccountId id, const ProgressUpload& upload,
                                        const HistoryPolicy& policy) {
  if (dialect_ == SqlDialect::postgresql) return saveProgressNow(id, upload, policy);
  std::promise<std::variant<SaveOutcome, std::string>> result;
  auto future = result.get_future();
  saveProgressLater(id, upload, policy, [&result](auto outcome) { result.set_value(std::move(outcome)); });
  auto outcome = future.get();
  if (auto* error = std::get_if<std::string>(&outcome)) throw StorageError(*error);
  return std::get<SaveOutcome>(outcome);
}

// PostgreSQL takes many writers at once: each upload is a transaction of its own there, so that a
// conflict runs again alone.
SaveOutcome SqlRepository::saveProgressNow(AccountId id, const ProgressUpload& upload,
                                           const HistoryPolicy& policy) {
  auto db = lease();
  AccountUploadLock lock(*db, id);
  Transaction transaction(*db);
  auto outcome = writeProgress(*db, id, upload, policy);
  transaction.commit();
  return outcome;
}

// Uploads arrive in bursts from many players at once, and SQLite's one writer is the limit:
// uploads that arrive while a commit runs are written together in the next transaction, each in a
// savepoint of its own (one that fails leaves the others), and answered after that commit. The
// uploader's thread does not wait, so a batch can hold far more uploads than there are io threads.
void SqlRepository::saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy,
                                      SaveDone done) {
  if (dialect_ == SqlDialect::postgresql) {
    Repository::saveProgressLater(id, std::move(upload), policy, std::move(done));
    return;
  }
  std::vector<PendingUpload> alone;
  {
    std::lock_guard lock(batchMutex_);
    if (committing_ || !pending_.empty()) {
      if (!writerThread_.joinable()) writerThread_ = std::thread([this] { writeBatches(); });
      pending_.push_back(PendingUpload{id, std::move(upload), policy, std::move(done), SaveOutcome{}});
      batchWaiting_.notify_one();
      return;
    }
    committing_ = true;
    alone.push_back(PendingUpload{id, std::move(upload), policy, std::move(done), SaveOutcome{}});
  }
  // Nothing is being written: this upload is written at once on the caller's thread, sparing it
  // the hand-over to the writer thread and back.
  commitBatch(alone);
  {
    std::lock_guard lock(batchMutex_);
    committing_ = false;
    batchWaiting_.notify_one();
  }
  answer(alone);
}

void SqlRepository::answer(std::vector<PendingUpload>& batch) {
  for (auto& job : batch) {
    try {
      job.done(std::move(job.result));
    } catch (...) {
      // A caller's failure to take its answer must not end the writer.
    }
  }
}

void SqlRepository::writeBatches() {
  std::vector<PendingUpload> batch;
  for (;;) {
    {
      std::unique_lock lock(batchMutex_);
      batchWaiting_.wait(lock, [this] { return !committing_ && (closing_ || !pending_.empty()); });
      // Closing: what is queued is still written.
      if (pending_.empty()) return;
      committing_ = true;
      batch.swap(pending_);
    }
    commitBatch(batch);
    {
      std::lock_guard lock(batchMutex_);
      committing_ = false;
    }
    answer(batch);
    batch.clear();
  }
}

void SqlRepository::commitBatch(std::vector<PendingUpload>& batch) {
  try {
    // One connection writes every batch: its page cache stays valid, where a pooled one would
    // re-read what the other connections wrote since it was last used.
    if (!writer_) writer_ = connect_();
    auto& db = writer_;
    Transaction transaction(*db);
    for (auto& job : batch) {
      db->prepare("SAVEPOINT upload").run();
      try {
        job.result = writeProgress(*db, job.id, job.upload, job.policy);
        db->prepare("RELEASE upload").run();
      } catch (const std::exception& e) {
        job.result = std::string(e.what());
        db->prepare("ROLLBACK TO upload").run();
        db->prepare("RELEASE upload").run();
      }
    }
    transaction.commit();
  } catch (const std::exception& e) {
    // Nothing of the batch was stored.
    for (auto& job : batch) job.result = std::string(e.what());
  }
}

SaveOutcome SqlRepository::writeProgress(Database& db, AccountId id, const ProgressUpload& upload,
                                         const HistoryPolicy& policy) {
  SaveOutcome outcome;
  std::optional<std::int64_t> previousVersion, previousBest, previousAt;
  {
    auto& current = db.prepare(
        "SELECT version, best_level, digest, received_at FROM progress_documents WHERE account_id = ?");
    current.bindAll(id);
    if (current.step()) {
      previousVersion = current.integer(0);
      previousBest = current.integer(1);
      outcome.unchanged = current.text(2) == upload.digest;
      previousAt = current.integer(3);
    }
    current.reset();
  }
  if (outcome.unchanged) {
    outcome.version = *previousVersion;
    return outcome;  // nothing written
  }
  outcome.version = previousVersion.value_or(0) + 1;
  outcome.lowered = previousBest && upload.figures.bestLevel < *previousBest;

  auto warnings = upload.flags;
  if (previousBest && upload.stepCheck) outcome.stepWarning = upload.stepCheck(*previousBest, *previousAt);
  if (outcome.stepWarning) warnings.push_back(*outcome.stepWarning);
  std::string flagged;
  for (const auto& flag : warnings) flagged += (flagged.empty() ? "" : "; ") + flag;
  SqlValue flags = flagged.empty() ? SqlValue(nullptr) : SqlValue(std::string_view(flagged));
  const auto& f = upload.figures;
  auto size = static_cast<std::int64_t>(upload.document.size());
  db.prepare(
        "INSERT INTO progress_documents (account_id, digest, version, received_at, size, "
        "best_level, "
        "active_avatar, medal_zelvo, medal_brantok, medal_tricky, medal_goaler_rage, challenge_score, "
        "challenge_gold, challenge_silver, challenge_bronze, client_best_rank, flagged) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (account_id) DO UPDATE SET digest = excluded.digest, "
        "version = excluded.version, received_at = excluded.received_at, size = excluded.size, "
        "best_level = excluded.best_level, active_avatar = excluded.active_avatar, "
        "medal_zelvo = excluded.medal_zelvo, medal_brantok = excluded.medal_brantok, "
        "medal_tricky = excluded.medal_tricky, medal_goaler_rage = excluded.medal_goaler_rage, "
        "challenge_score = excluded.challenge_score, challenge_gold = excluded.challenge_gold, "
        "challenge_silver = excluded.challenge_silver, challenge_bronze = excluded.challenge_bronze, "
        "client_best_rank = excluded.client_best_rank, flagged = excluded.flagged")
      .bindAll(id, Blob{upload.digest}, outcome.version, upload.now, size, f.bestLevel,
               orNull(f.activeAvatar), f.medalZelvo, f.medalBrantok, f.medalTricky, f.medalGoalerRage,
               orNull(f.challengeScore), orNull(f.challengeGold), orNull(f.challengeSilver),
               orNull(f.challengeBronze), orNull(f.clientBestRank), flags)
      .run();

  if (outcome.lowered)
    db.prepare("UPDATE progress_history SET reason = 'restore point' WHERE account_id = ? AND version = ?")
        .bindAll(id, *previousVersion)
        .run();
  std::int64_t dayStart = upload.now - upload.now % kSecondsPerDay;
  auto& today =
      db.prepare("SELECT 1 FROM progress_history WHERE account_id = ? AND received_at >= ? LIMIT 1");
  today.bindAll(id, dayStart);
  std::int64_t daily = policy.keepDailyDays > 0 && !today.step() ? 1 : 0;
  today.reset();
  db.prepare(
        "INSERT INTO progress_history (account_id, version, document, received_at, size, best_level, "
        "flagged, "
        "reason, daily) VALUES (?, ?, ?, ?, ?, ?, ?, 'upload', ?)")
      .bindAll(id, outcome.version, upload.document, upload.now, size, f.bestLevel, flags, daily)
      .run();
  // The latest uploads stay; restore points and each day's first upload stay for their days. The
  // current version's row always stays: it holds the current document.
  db.prepare(
        "DELETE FROM progress_history WHERE account_id = ? AND version <= ? "
        "AND ((reason = 'restore point' AND received_at < ?) OR (reason = 'upload' AND (daily = 0 OR "
        "received_at < "
        "?)))")
      .bindAll(id, outcome.version - std::max(1, policy.keepLatest),
               upload.now - std::int64_t{policy.keepRestorePointsDays} * kSecondsPerDay,
               upload.now - std::int64_t{policy.keepDailyDays} * kSecondsPerDay)
      .run();
  if (outcome.lowered) boundRestorePoints(db, id, outcome.version, policy);
  return outcome;
}

std::vector<HistoryEntry> SqlRepository::progressHistory(AccountId id) {
  auto db = lease();
  auto& query = db->prepare(
      "SELECT version, best_level, reason, document, daily, received_at FROM progress_history "
      "WHERE account_id = ? "
      "ORDER BY version DESC");
  query.bindAll(id);
  std::vector<HistoryEntry> out;
  while (query.step())
    out.push_back({query.integer(0), query.integer(1), query.text(2), query.text(3), query.integer(4) != 0,
                   query.integer(5)});
  return out;
}

bool SqlRepository::countEvent(const std::string& scope, const std::string& key, int limit,
                               std::int64_t windowSeconds, UnixSeconds now) {
  auto db = lease();
  Transaction transaction(*db);
  // This key's events that left the window go now; other keys' old events go a day later.
  db->prepare("DELETE FROM rate_events WHERE scope = ? AND key = ? AND happened_at <= ?")
      .bindAll(scope, key, now - windowSeconds)
      .run();
  db->prepare("DELETE FROM rate_events WHERE happened_at <= ?")
      .bindAll(now - windowSeconds - kSecondsPerDay)
      .run();
  if (limit > 0) {
    auto& count =
        db->prepare("SELECT COUNT(*) FROM rate_events WHERE scope = ? AND key = ?").bindAll(scope, key);
    bool full = count.step() && count.integer(0) >= limit;
    count.reset();
    if (full) return false;
  }
  db->prepare("INSERT INTO rate_events (scope, key, happened_at) VALUES (?, ?, ?)")
      .bindAll(scope, key, now)
      .run();
  transaction.commit();
  return true;
}

int SqlRepository::recentEvents(const std::string& scope, const std::string& key, std::int64_t windowSeconds,
                                UnixSeconds now) {
  auto db = lease();
  auto& count =
      db->prepare("SELECT COUNT(*) FROM rate_events WHERE scope = ? AND key = ? AND happened_at > ?")
          .bindAll(scope, key, now - windowSeconds);
  int out = count.step() ? static_cast<int>(count.integer(0)) : 0;
  count.reset();
  return out;
}

}  // namespace vandrel::server
