#pragma once
// What the server keeps of tournaments, the cup and phone verification: competitions on the
// server's clock, best scores, final standings and the prizes they pay, and phone codes with the
// SMS outbox. Part of the Repository interface; every call is one transaction and throws
// StorageError when it cannot reach its data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::server {

using AccountId = std::int64_t;
using UnixSeconds = std::int64_t;

enum class CompetitionKind { tournament, cup };
std::string_view kindName(CompetitionKind kind);
std::optional<CompetitionKind> kindFromName(std::string_view name);

// One line of a prize table; no rank is the catch-all for every rank after the listed ones.
struct Prize {
  std::optional<std::int64_t> rank;
  std::int64_t balls = 0;
  std::int64_t tricks = 0;
};

struct Competition {
  std::int64_t id = 0;
  CompetitionKind kind = CompetitionKind::tournament;
  UnixSeconds startAt = 0;
  UnixSeconds finishAt = 0;  // the window is startAt <= now < finishAt
  std::string caption;
  std::optional<UnixSeconds> settledAt;  // final ranks and prizes written
};

struct BoardRow {
  AccountId id = 0;
  std::int64_t rank = 0;  // 1-based and unique: higher score, then earlier, then lower id
  std::optional<std::string> displayName;
  std::string username;
  double score = 0;  // the exact best; answers send its integer part
  std::string avatar;
};

struct Board {
  // The running competition, else the last finished one, else the next planned one; nothing
  // when none ever existed.
  std::optional<Competition> shown;
  bool running = false;
  std::optional<UnixSeconds> nextStart;  // of the next planned one after now
  std::vector<Prize> prizes;             // listed ranks 1..n in order, then the catch-all
  std::vector<BoardRow> top;
  std::optional<BoardRow> player;  // the viewer's row when the viewer has a score
};

struct ScoreSubmission {
  CompetitionKind kind = CompetitionKind::tournament;
  AccountId account = 0;
  std::string scoreText;  // as received, for the audit
  std::string signature;  // as received, for the audit
  double value = 0;
  // Set when the request was already refused (bad number, bad signature): only audited.
  std::optional<std::string> refusal;
  UnixSeconds now = 0;
  std::int64_t minSecondsBetween = 0;  // since the account's last submission to this competition
};

// The audit reason of a score above what one run can reach.
inline constexpr const char* kBeyondARun = "beyond a run";

struct HeldScore {
  AccountId account = 0;
  std::string scoreText;
  UnixSeconds receivedAt = 0;
};

enum class ScoreVerdict { accepted, refused, closed, noPhone, tooSoon };

struct ScoreOutcome {
  ScoreVerdict verdict = ScoreVerdict::refused;
  std::int64_t score = 0;  // integer part of the stored best
  std::int64_t rank = 0;
};

struct PrizeReport {
  std::int64_t competitionId = 0;
  std::string rank;  // decimal rank, or "x" for the tournament's catch-all
  std::int64_t balls = 0;
  std::int64_t tricks = 0;
};

struct NewCompetition {
  CompetitionKind kind = CompetitionKind::tournament;
  UnixSeconds startAt = 0;
  UnixSeconds finishAt = 0;
  std::string caption;
  std::vector<Prize> prizes;
};

// Codes are counted per number and account, so that other accounts asking for someone's number
// cannot use up its owner's allowance; all accounts' codes to one number past `perNumberPerDay`
// only slow each account down to one code per `slowedSecondsPerNumber`, never block the owner.
struct PhoneLimits {
  std::int64_t secondsBetweenPerNumber = 120;  // per number and account
  int perNumberPerAccountPerDay = 5;
  int perNumberPerDay = 20;
  std::int64_t slowedSecondsPerNumber = 3600;
  int perAccountPerDay = 10;
  int perSourcePerDay = 20;
};

struct PhoneCodeRequest {
  AccountId account = 0;
  std::string number;    // normalised, "+989..."
  std::string codeHash;  // the code itself is only in the outbox text
  std::string smsText;
  std::string source;  // hashed source address
  UnixSeconds now = 0;
  std::int64_t lifetimeSeconds = 300;
  PhoneLimits limits;
};

enum class PhoneRequestOutcome { sent, numberTaken, otherNumberVerified, tooMany };
enum class PhoneVerifyOutcome { verified, wrong, exhausted, expired, numberTaken };

struct OutboxMessage {
  std::int64_t id = 0;
  std::string number;
  std::string text;
  UnixSeconds createdAt = 0;
};

struct SeedPlayer {
  std::string username;
  std::string displayName;
  std::string inviteCode;
  std::string phoneNumber;  // not a dialable form, so no player can ever claim it
  UnixSeconds now = 0;
};

class CompetitionRepository {
 public:
  virtual ~CompetitionRepository() = default;

  // Players' side.
  virtual std::optional<Competition> runningCompetition(CompetitionKind kind, UnixSeconds now) = 0;
  virtual std::optional<Competition> nextCompetition(CompetitionKind kind, UnixSeconds now) = 0;
  virtual Board board(CompetitionKind kind, std::optional<AccountId> viewer, UnixSeconds now,
                      int topRows) = 0;
  // The viewer's friends with a score on the competition board() shows, in rank order, with
  // their ranks on the whole board.
  virtual std::vector<BoardRow> friendsOnBoard(CompetitionKind kind, AccountId viewer, UnixSeconds now) = 0;
  virtual ScoreOutcome submitScore(const ScoreSubmission& submission) = 0;
  // The oldest unconsumed prize of a finished competition (settling finished ones first), noted
  // as reported; prizes older than `expirySeconds` after their finish are gone.
  virtual std::optional<PrizeReport> reportPrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                                                 std::int64_t expirySeconds) = 0;
  // Consumes the prize last reported (else the oldest pending); false when none was pending.
  virtual bool consumePrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                            std::int64_t expirySeconds) = 0;
  virtual bool hasVerifiedPhone(AccountId account) = 0;
  // The account's best final rank over finished competitions of this kind (settling them first),
  // for public profiles; nothing when it never placed.
  virtual std::optional<std::int64_t> bestFinalRank(CompetitionKind kind, AccountId account,
                                                    UnixSeconds now) = 0;
  virtual PhoneRequestOutcome requestPhoneCode(const PhoneCodeRequest& request) = 0;
  virtual PhoneVerifyOutcome verifyPhoneCode(AccountId account, const std::string& codeHash, UnixSeconds now,
                                             int maxWrongTries) = 0;

  // Operators' side. Texts are refusals for the operator; nothing means done.
  virtual std::optional<std::string> openCompetition(const NewCompetition& competition, std::int64_t* id) = 0;
  virtual std::vector<Competition> competitions(std::optional<CompetitionKind> kind) = 0;
  virtual std::vector<Prize> prizes(std::int64_t competitionId) = 0;
  virtual std::optional<std::string> setPrizes(std::int64_t competitionId,
                                               const std::vector<Prize>& prizes) = 0;
  virtual std::optional<std::string> setCaption(std::int64_t competitionId, const std::string& caption) = 0;
  // Finishes a running competition now (a planned one is removed) and settles it.
  virtual std::optional<std::string> closeCompetition(std::int64_t competitionId, UnixSeconds now) = 0;
  // Final ranks and prize rows of every finished, unsettled competition; how many were settled.
  virtual int settleFinished(UnixSeconds now) = 0;
  // The first `limit` rows of one competition's board, for review.
  virtual std::vector<BoardRow> standings(std::int64_t competitionId, int limit) = 0;
  // Submissions held back as beyond what a run can score, newest first, for the operator.
  virtual std::vector<HeldScore> heldScores(std::int64_t competitionId) = 0;
  // Takes a score off a board before its prizes are paid.
  virtual std::optional<std::string> removeScore(std::int64_t competitionId, AccountId account) = 0;
  virtual std::vector<OutboxMessage> smsOutbox(int latest) = 0;
  virtual AccountId createSeedPlayer(const SeedPlayer& player) = 0;
  virtual void seedScore(std::int64_t competitionId, AccountId account, double score,
                         UnixSeconds reachedAt) = 0;
};

}  // namespace vandrel::server
