#pragma once
// What the server keeps, behind one interface so that another database can take SQLite's place.
// Every call is one transaction. A call that cannot reach its data throws StorageError, which
// the router answers with 503 (retry later): never with a code the client takes as "done".

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "server/store/competition_repository.hpp"
#include "server/store/social_repository.hpp"

namespace vandrel::server {

using AccountId = std::int64_t;
using UnixSeconds = std::int64_t;

struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  AccountId id = 0;
  std::string username;
  std::optional<std::string> displayName;
  std::string inviteCode;
  std::optional<std::string> email;
  std::optional<std::string> progressDocument;  // the last accepted upload, verbatim
};

struct NewGuest {
  std::string tokenHash;    // SHA-256 of the bearer token (32 bytes)
  std::string createdFrom;  // hashed source address
  UnixSeconds now = 0;
  // Draws invite-code candidates until one is free.
  std::function<std::string()> nextInviteCode;
  std::optional<UnixSeconds> tokenExpiresAt;  // none: the token never lapses
};

// The values other endpoints publish, taken from an accepted progress document.
struct ProgressFigures {
  std::int64_t bestLevel = 0;
  std::optional<std::string> activeAvatar;
  std::int64_t medalZelvo = 0, medalBrantok = 0, medalTricky = 0, medalGoalerRage = 0;
  std::optional<double> challengeScore;
  std::optional<std::int64_t> challengeGold, challengeSilver, challengeBronze;
  std::optional<std::int64_t> clientBestRank;
};

struct ProgressUpload {
  std::string document;  // the inner JSON text, stored byte for byte
  std::string digest;    // SHA-256 of the document: an identical re-upload writes nothing
  ProgressFigures figures;
  std::vector<std::string> flags;  // plausibility warnings for review
  UnixSeconds now = 0;
  // Judges the step from the stored document (its "BestLevel" and when it came) to this one; a
  // text is one more warning. Run inside the save, so it sees the document this one replaces.
  std::function<std::optional<std::string>(std::int64_t previousBestLevel, UnixSeconds previousAt)> stepCheck;
};

struct HistoryPolicy {
  int keepLatest = 20;             // uploads kept per account
  int keepRestorePointsDays = 30;  // restore points (before a lowering upload) live this long
  int keepDailyDays = 30;          // the first upload of each day (UTC) lives this long
  // Restore points per account, by number and by their documents' total size: past either the
  // oldest go first, but the latest sign-in's restore point always stays.
  int maxRestorePoints = 10;
  std::int64_t maxRestorePointBytes = 1024 * 1024;
};

struct SaveOutcome {
  std::int64_t version = 0;
  bool unchanged = false;                  // the same document as the stored one
  bool lowered = false;                    // "BestLevel" went down: the previous version is a restore point
  std::optional<std::string> stepWarning;  // what stepCheck said
};

struct HistoryEntry {
  std::int64_t version = 0;
  std::int64_t bestLevel = 0;
  std::string reason;  // "upload" or "restore point"
  std::string document;
  bool daily = false;  // the day's first upload
  UnixSeconds receivedAt = 0;
};

// One player as the operator commands show it: never a token or its hash.
struct PlayerSummary {
  AccountId id = 0;
  std::string username;
  std::optional<std::string> displayName;
  std::string inviteCode;
  std::optional<std::string> email;
  std::string status;
  UnixSeconds createdAt = 0, lastSeenAt = 0;
  int activeTokens = 0, revokedTokens = 0;
  std::optional<UnixSeconds> lastTokenUse;
  // The current progress document, when there is one.
  std::optional<std::int64_t> version, bestLevel, size;
  std::optional<UnixSeconds> receivedAt;
  std::optional<std::string> flags;
};

// Tournaments, cup, phone: the calls of CompetitionRepository.
class Repository : public CompetitionRepository {
 public:
  virtual ~Repository() = default;

  virtual AccountId createGuest(const NewGuest& guest) = 0;
  // The account of a token that is neither unknown, revoked nor expired. Its last use is noted,
  // and with a lifetime (seconds, 0: none) each noted use moves its expiry that far ahead.
  virtual std::optional<AccountId> accountForToken(const std::string& tokenHash, UnixSeconds now,
                                                   std::int64_t lifetimeSeconds) = 0;
  // Revokes this one token (a logout); false when it was not live.
  virtual bool revokeToken(const std::string& tokenHash, UnixSeconds now) = 0;
  // The account with its current document; notes the visit when `seenAt` is given.
  virtual std::optional<Account> account(AccountId id, std::optional<UnixSeconds> seenAt) = 0;
  virtual void setDisplayName(AccountId id, const std::string& name) = 0;
  virtual SaveOutcome saveProgress(AccountId id, const ProgressUpload& upload,
                                   const HistoryPolicy& policy) = 0;
  // saveProgress answered later: `done` gets the outcome, or what failed (a StorageError's text),
  // exactly once and only after the commit, on a thread of the store's choosing (possibly before
  // this returns). A store with a writer of its own lets uploads wait without holding a thread.
  using SaveDone = std::function<void(std::variant<SaveOutcome, std::string>)>;
  virtual void saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy, SaveDone done) {
    std::variant<SaveOutcome, std::string> result;
    try {
      result = saveProgress(id, upload, policy);
    } catch (const std::exception& e) {
      result = std::string(e.what());
    }
    done(std::move(result));
  }
  // True when saveProgressLater writes through a writer of its own (nothing there to run again
  // after a conflict), false when it is saveProgress on the caller's thread.
  virtual bool writesUploadsItself() const { return false; }
  // Newest first; for support and tests.
  virtual std::vector<HistoryEntry> progressHistory(AccountId id) = 0;

  // Friends, gifts, news, challenges
  virtual SocialRepository& social() = 0;
  // Operator commands.
  // Players by id, from `afterId` on, at most `limit` of them.
  virtual std::vector<PlayerSummary> players(AccountId afterId, int limit) = 0;
  virtual std::optional<PlayerSummary> player(AccountId id) = 0;
  // An account by its username or invite code.
  virtual std::optional<AccountId> findAccount(const std::string& usernameOrInviteCode) = 0;
  // Revokes every live token of the account; how many were live.
  virtual int revokeTokens(AccountId id, UnixSeconds now) = 0;

  // Sliding-window limits that hold across every server process on this database. Counts one
  // event of (scope, key) at `now` unless `limit` (> 0) events are already in the window;
  // true when it counted. A limit of 0 counts without limit.
  virtual bool countEvent(const std::string& scope, const std::string& key, int limit,
                          std::int64_t windowSeconds, UnixSeconds now) = 0;
  virtual int recentEvents(const std::string& scope, const std::string& key, std::int64_t windowSeconds,
                           UnixSeconds now) = 0;
};

}  // namespace vandrel::server
