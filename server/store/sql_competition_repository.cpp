// Tournaments, the cup and phone verification in SQL (the tables of migrations 10 and 11).

#include <cmath>

#include "server/store/sql_repository.hpp"

namespace vandrel::server {
namespace {

// Length of the rolling window for the phone code limits: the last 86400 seconds, not a calendar
// day.
constexpr std::int64_t kDay = 24 * 3600;
// Inclusive upper bound for balls and for tricks in one prize line, enforced by checkPrizes.
constexpr std::int64_t kMaxPrizeValue = 32767;

// The one ranking every board, own row and settlement uses: unique 1-based ranks.
constexpr const char* kRankOrder = "ORDER BY best_score DESC, best_reached_at, account_id";

// The views point at string literals, so a bound kind never outlives its text.
std::string_view text(CompetitionKind kind) {
  return kindName(kind);
}

// The order is a contract with readCompetition, which reads these columns by index; change both
// together.
const char* kCompetitionColumns = "id, kind, start_at, finish_at, caption, settled_at";

// Reads the row the statement stands on. The caller must have stepped it successfully first.
Competition readCompetition(Statement& row) {
  Competition c;
  c.id = row.integer(0);
  // A kind name that is not recognised is read as a tournament instead of failing the whole query.
  c.kind = kindFromName(row.text(1)).value_or(CompetitionKind::tournament);
  c.startAt = row.integer(2);
  c.finishAt = row.integer(3);
  c.caption = row.text(4);
  // Null until the competition is settled; setPrizes and removeScore refuse once it has a value.
  c.settledAt = row.optionalInteger(5);
  return c;
}

// Copies the row out before the reset, since the column values belong to the current step. The
// reset matters because the LIMIT 1 queries stop before the end, and the statement, held by
// reference, lives on after this function.
std::optional<Competition> oneCompetition(Statement& query) {
  std::optional<Competition> out;
  if (query.step()) out = readCompetition(query);
  query.reset();
  return out;
}

// The start is inclusive and the finish exclusive. With start 100 and finish 200 a competition
// runs at 100 and at 199, but at 200 it counts as finished. board() and the overlap check in
// openCompetition use the same half-open range.
std::optional<Competition> running(Database& db, CompetitionKind kind, UnixSeconds now) {
  return oneCompetition(db.prepare(std::string("SELECT ") + kCompetitionColumns +
                                   " FROM competitions WHERE kind = ? AND start_at <= ? AND ? < finish_at "
                                   "ORDER BY start_at DESC LIMIT 1")
                            .bindAll(text(kind), now, now));
}

// Takes over at the very second running() lets go, so no moment falls between the two. Equal
// finish times are decided by the higher id.
std::optional<Competition> lastFinished(Database& db, CompetitionKind kind, UnixSeconds now) {
  return oneCompetition(db.prepare(std::string("SELECT ") + kCompetitionColumns +
                                   " FROM competitions WHERE kind = ? AND finish_at <= ? "
                                   "ORDER BY finish_at DESC, id DESC LIMIT 1")
                            .bindAll(text(kind), now));
}

// Strictly later than now: a competition starting this second is already found by running().
std::optional<Competition> next(Database& db, CompetitionKind kind, UnixSeconds now) {
  return oneCompetition(
      db.prepare(std::string("SELECT ") + kCompetitionColumns +
                 " FROM competitions WHERE kind = ? AND start_at > ? ORDER BY start_at LIMIT 1")
          .bindAll(text(kind), now));
}

std::optional<Competition> byId(Database& db, std::int64_t id) {
  return oneCompetition(
      db.prepare(std::string("SELECT ") + kCompetitionColumns + " FROM competitions WHERE id = ?")
          .bindAll(id));
}

// What the boards show: the running one, else the last finished, else the next planned.
std::optional<Competition> shown(Database& db, CompetitionKind kind, UnixSeconds now) {
  // The order of the three lookups is the rule itself. A finished board stays visible until the
  // next competition opens; a planned one shows up only if nothing of this kind has run or
  // finished yet.
  if (auto c = running(db, kind, now)) return c;
  if (auto c = lastFinished(db, kind, now)) return c;
  return next(db, kind, now);
}

// Sorted by position and not by rank, because the catch-all line has a null rank and has to come
// last, where writePrizes put it. An unknown competition gives an empty table.
std::vector<Prize> prizeTable(Database& db, std::int64_t competitionId) {
  auto& query = db.prepare(
      "SELECT rank, balls, tricks FROM competition_prizes WHERE competition_id = ? ORDER BY position");
  query.bindAll(competitionId);
  std::vector<Prize> out;
  while (query.step()) out.push_back({query.optionalInteger(0), query.integer(1), query.integer(2)});
  return out;
}

// How many rows of the board rank before the row `m`: its rank is this + 1. A range of the
// ranking index, so the top of a big board costs little.
constexpr const char* kRowsBefore =
    "(SELECT COUNT(*) FROM competition_scores o WHERE o.competition_id = m.competition_id "
    "AND o.best_score >= m.best_score "
    "AND (o.best_score > m.best_score OR (o.best_score = m.best_score "
    "AND (o.best_reached_at < m.best_reached_at "
    "OR (o.best_reached_at = m.best_reached_at AND o.account_id < m.account_id)))))";

// Columns 0 to 4 as readRow expects them; a query that needs more appends them from index 5. An
// empty avatar and a missing progress document both end up as 'Default'.
constexpr const char* kRowColumns =
    "m.account_id, a.display_name, a.username, m.best_score, COALESCE(NULLIF(p.active_avatar, ''), "
    "'Default')";
// The LEFT JOIN keeps players without a progress document on the board; an inner join would drop
// them and leave gaps in the list.
constexpr const char* kRowTables =
    " FROM competition_scores m JOIN accounts a ON a.id = m.account_id LEFT JOIN progress_documents p ON "
    "p.account_id = m.account_id";

// The rank is passed in because the two callers find it differently: topRows counts rows, rowsOf
// reads a computed column.
BoardRow readRow(Statement& query, std::int64_t rank) {
  return {query.integer(0), rank, query.optionalText(1), query.text(2), query.real(3), query.text(4)};
}

// The first `top` rows of a board, in rank order.
std::vector<BoardRow> topRows(Database& db, std::int64_t competitionId, std::int64_t top) {
  // The ORDER BY has to match kRankOrder and kRowsBefore, as the rank is simply the row's place in
  // this result: the first row is read while the vector is empty and gets 0 + 1 = 1. Another order
  // here would show ranks that disagree with settlement.
  auto& query =
      db.prepare(std::string("SELECT ") + kRowColumns + kRowTables + " WHERE m.competition_id = ? " +
                 "ORDER BY m.best_score DESC, m.best_reached_at, m.account_id LIMIT ?");
  query.bindAll(competitionId, top);
  std::vector<BoardRow> out;
  while (query.step()) out.push_back(readRow(query, static_cast<std::int64_t>(out.size()) + 1));
  return out;
}

// The rows of one account, or (friendsOf) of its friends, with their ranks on the whole board.
std::vector<BoardRow> rowsOf(Database& db, std::int64_t competitionId, AccountId account, bool friendsOf) {
  // The filter limits which rows come back, not what they are counted against: friends at places 4
  // and 17 keep 4 and 17 and do not become 1 and 2. Both variants have two placeholders in the
  // same order, so one bindAll serves them.
  auto& query = db.prepare(
      std::string("SELECT ") + kRowColumns + ", " + kRowsBefore + " + 1 AS board_rank" + kRowTables +
      " WHERE m.competition_id = ? AND " +
      (friendsOf ? "m.account_id IN (SELECT friend_id FROM friendships WHERE account_id = ? AND active = 1)"
                 : "m.account_id = ?") +
      " ORDER BY board_rank");
  query.bindAll(competitionId, account);
  std::vector<BoardRow> out;
  while (query.step()) out.push_back(readRow(query, query.integer(5)));
  return out;
}

// Must run inside the caller's transaction, and its steps depend on their order. The final ranks
// come first because both award inserts read them; the settled mark comes last and keeps settleAll
// from picking the competition up again.
void settleOne(Database& db, const Competition& c, UnixSeconds now) {
  // ROW_NUMBER gives tied scores different ranks: of two players with 50 points, the one who got
  // there earlier is placed first, then the lower account id.
  db.prepare(std::string("UPDATE competition_scores SET final_rank = r.rank FROM (SELECT account_id, "
                         "ROW_NUMBER() OVER (") +
             kRankOrder +
             ") AS rank FROM competition_scores WHERE competition_id = ?1) AS r "
             "WHERE competition_scores.competition_id = ?1 AND competition_scores.account_id = r.account_id")
      .bindAll(c.id)
      .run();
  // Listed places get their prize; beyond them the tournament's catch-all is reported as "x". The
  // cup pays no "x" prize: the client could only claim it through the tournament's consume.
  db.prepare(
        "INSERT INTO prize_awards (competition_id, account_id, report_rank, balls, tricks, created_at) "
        "SELECT s.competition_id, s.account_id, CAST(s.final_rank AS TEXT), p.balls, p.tricks, ?2 "
        "FROM competition_scores s JOIN competition_prizes p ON p.competition_id = s.competition_id "
        "AND p.rank = s.final_rank WHERE s.competition_id = ?1")
      .bindAll(c.id, now)
      .run();
  // checkPrizes keeps the listed ranks at 1 to n without gaps, so their count equals the last
  // listed place. With places 1, 2 and 3 listed, rank 3 is not above 3 and rank 4 is the first to
  // get "x". A catch-all of 0 balls and 0 tricks creates no award at all.
  if (c.kind == CompetitionKind::tournament)
    db.prepare(
          "INSERT INTO prize_awards (competition_id, account_id, report_rank, balls, tricks, created_at) "
          "SELECT s.competition_id, s.account_id, 'x', p.balls, p.tricks, ?2 FROM competition_scores s "
          "JOIN competition_prizes p ON p.competition_id = s.competition_id AND p.rank IS NULL "
          "WHERE s.competition_id = ?1 AND (p.balls > 0 OR p.tricks > 0) AND s.final_rank > "
          "(SELECT COUNT(*) FROM competition_prizes WHERE competition_id = ?1 AND rank IS NOT NULL)")
        .bindAll(c.id, now)
        .run();
  db.prepare("UPDATE competitions SET settled_at = ? WHERE id = ?").bindAll(now, c.id).run();
}

// Settles what is due in both kinds, earliest finish first, and returns how many that were. The
// caller supplies the transaction and the commit.
int settleAll(Database& db, UnixSeconds now) {
  std::vector<Competition> due;
  {
    // The list is read to its end before anything is settled, because settleOne changes
    // settled_at, the very column this query filters on.
    auto& query =
        db.prepare(std::string("SELECT ") + kCompetitionColumns +
                   " FROM competitions WHERE settled_at IS NULL AND finish_at <= ? ORDER BY finish_at");
    query.bindAll(now);
    while (query.step()) due.push_back(readCompetition(query));
  }
  for (const auto& c : due) settleOne(db, c, now);
  return static_cast<int>(due.size());
}

// Returns the reason for a refusal, or nothing when the table is acceptable. Settlement relies on
// the shape enforced here.
std::optional<std::string> checkPrizes(const std::vector<Prize>& prizes) {
  // The last line must have no rank. The test for an empty table comes first, since back() on an
  // empty vector is undefined.
  if (prizes.empty() || prizes.back().rank) return "a prize table ends with the catch-all (rest) line";
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    const auto& p = prizes[i];
    // Skips the last line, which was checked above. Ranks 1, 2, none pass; 1, 3, none fail at i =
    // 1, where 2 is expected. A missing rank before the end fails as well, because an empty
    // optional is unequal to a number.
    if (i + 1 < prizes.size() && p.rank != static_cast<std::int64_t>(i + 1))
      return "listed ranks must be 1, 2, 3, ... in order";
    // Applies to the catch-all too; 0 is allowed and means that part of the prize is empty.
    if (p.balls < 0 || p.balls > kMaxPrizeValue || p.tricks < 0 || p.tricks > kMaxPrizeValue)
      return "balls and tricks are 0 to 32767";
  }
  return std::nullopt;
}

// Replaces the whole table instead of merging. Both callers hold a transaction, so the delete and
// the inserts take effect together.
void writePrizes(Database& db, std::int64_t competitionId, const std::vector<Prize>& prizes) {
  db.prepare("DELETE FROM competition_prizes WHERE competition_id = ?").bindAll(competitionId).run();
  // Stored separately from the rank, as the catch-all has none to be sorted by.
  std::int64_t position = 1;
  for (const auto& p : prizes)
    db.prepare(
          "INSERT INTO competition_prizes (competition_id, position, rank, balls, tricks) VALUES (?, ?, ?, "
          "?, ?)")
        .bindAll(competitionId, position++, orNull(p.rank), p.balls, p.tricks)
        .run();
}

// Adds one row per judged submission, in the caller's transaction. The competition is null when
// none was running, and the reason is null for an accepted score. submitScore measures its pause
// from these rows, so leaving one out would also lift the pause.
void audit(Database& db, const ScoreSubmission& s, std::optional<std::int64_t> competitionId, bool accepted,
           const char* reason) {
  db.prepare(
        "INSERT INTO score_submissions (kind, competition_id, account_id, score_text, signature, accepted, "
        "reason, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(text(s.kind), orNull(competitionId), s.account, s.scoreText, s.signature,
               std::int64_t{accepted ? 1 : 0},
               reason ? SqlValue(std::string_view(reason)) : SqlValue(nullptr), s.now)
      .run();
}

// The pending (unconsumed, unexpired) prize of this kind; `lastReported` picks the one reported
// most recently instead of the oldest, and then only reported ones.
std::optional<PrizeReport> pendingPrize(Database& db, CompetitionKind kind, AccountId account,
                                        UnixSeconds now, std::int64_t expirySeconds, bool lastReported) {
  // The expiry counts from the competition's finish, not from the award's creation: with finish
  // 1000 and expiry 500 the prize is pending at 1499 and gone at 1500. Both texts take the same
  // four values in the same order.
  auto& query = db.prepare(
      lastReported
          ? "SELECT pa.competition_id, pa.report_rank, pa.balls, pa.tricks FROM prize_awards pa JOIN "
            "competitions c ON c.id = pa.competition_id WHERE pa.account_id = ? AND c.kind = ? AND "
            "pa.consumed_at IS NULL AND c.finish_at + ? > ? AND pa.last_reported_at IS NOT NULL "
            "ORDER BY pa.last_reported_at DESC, c.finish_at, c.id LIMIT 1"
          : "SELECT pa.competition_id, pa.report_rank, pa.balls, pa.tricks FROM prize_awards pa JOIN "
            "competitions c ON c.id = pa.competition_id WHERE pa.account_id = ? AND c.kind = ? AND "
            "pa.consumed_at IS NULL AND c.finish_at + ? > ? ORDER BY c.finish_at, c.id LIMIT 1");
  query.bindAll(account, text(kind), expirySeconds, now);
  std::optional<PrizeReport> out;
  if (query.step()) out = PrizeReport{query.integer(0), query.text(1), query.integer(2), query.integer(3)};
  query.reset();
  return out;
}

// Combines the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a code hash matched. Only a different length returns early.
bool sameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

// How many rows of phone_verifications match `column` = value since `since`, and the newest time.
std::pair<std::int64_t, std::int64_t> recentCodes(Database& db, const char* column, const SqlValue& value,
                                                  UnixSeconds since) {
  // The column name goes into the SQL text itself, so it must be a fixed name from this code and
  // never input; the callers pass literals. The value is bound. With no matching rows the result
  // is 0 and 0.
  auto& query =
      db.prepare(std::string("SELECT COUNT(*), COALESCE(MAX(created_at), 0) FROM phone_verifications "
                             "WHERE ") +
                 column + " = ? AND created_at > ?");
  query.bindAll(value, since);
  std::pair<std::int64_t, std::int64_t> out{0, 0};
  if (query.step()) out = {query.integer(0), query.integer(1)};
  query.reset();
  return out;
}

}  // namespace

// These names are what the kind columns store and what the queries compare with, so changing one
// would cut off existing rows. kindFromName is the inverse.
std::string_view kindName(CompetitionKind kind) {
  return kind == CompetitionKind::cup ? "cup" : "tournament";
}

// Exact, case-sensitive match. Callers decide what an unknown name means; readCompetition falls
// back to tournament.
std::optional<CompetitionKind> kindFromName(std::string_view name) {
  if (name == "tournament") return CompetitionKind::tournament;
  if (name == "cup") return CompetitionKind::cup;
  return std::nullopt;
}

std::optional<Competition> SqlRepository::runningCompetition(CompetitionKind kind, UnixSeconds now) {
  auto db = lease();
  return running(*db, kind, now);
}

std::optional<Competition> SqlRepository::nextCompetition(CompetitionKind kind, UnixSeconds now) {
  auto db = lease();
  return next(*db, kind, now);
}

// Collects the whole board under one lease. The competition is chosen once, and prizes, top rows
// and the viewer's row all use its id, so they cannot belong to different competitions.
Board SqlRepository::board(CompetitionKind kind, std::optional<AccountId> viewer, UnixSeconds now, int top) {
  auto db = lease();
  Board out;
  out.shown = shown(*db, kind, now);
  if (!out.shown) return out;
  // Needed because shown() may also have returned a finished or a planned competition.
  out.running = out.shown->startAt <= now && now < out.shown->finishAt;
  // When the board already shows the planned competition, this is that competition's own start.
  if (auto planned = next(*db, kind, now)) out.nextStart = planned->startAt;
  out.prizes = prizeTable(*db, out.shown->id);
  out.top = topRows(*db, out.shown->id, top);
  // Looked up separately because the viewer may rank below the top rows. A viewer without a score
  // leaves the field empty.
  if (viewer) {
    auto own = rowsOf(*db, out.shown->id, *viewer, false);
    if (!own.empty()) out.player = own.front();
  }
  return out;
}

// Picks the competition with shown(), like board(), so the friends' ranks refer to the board the
// player sees. Empty when there is no competition.
std::vector<BoardRow> SqlRepository::friendsOnBoard(CompetitionKind kind, AccountId viewer, UnixSeconds now) {
  auto db = lease();
  auto c = shown(*db, kind, now);
  if (!c) return {};
  return rowsOf(*db, c->id, viewer, true);
}

// Checks run from the pause through the caller's refusal, the running competition and the cup's
// phone rule to the score itself. Once past the pause, each outcome leaves an audit row and is
// committed, refusals included.
ScoreOutcome SqlRepository::submitScore(const ScoreSubmission& s) {
  auto db = lease();
  Transaction transaction(*db);
  // One submission per pause, whatever became of the last one: a flood is refused before it
  // writes anything, so the audit grows by at most one row per account and pause.
  {
    // MAX without matching rows still returns one row, holding null, hence the optional read. The
    // pause is kept per account and kind, so a cup submission does not delay a tournament one.
    auto& last =
        db->prepare("SELECT MAX(received_at) FROM score_submissions WHERE account_id = ? AND kind = ?");
    std::optional<std::int64_t> at;
    if (last.bindAll(s.account, text(s.kind)).step()) at = last.optionalInteger(0);
    last.reset();
    // With a pause of 10 and the last submission at 100, a call at 109 is too soon and one at 110
    // goes on.
    if (at && s.now - *at < s.minSecondsBetween) return ScoreOutcome{ScoreVerdict::tooSoon, 0, 0};
  }
  // Looked up before the refusals so that a refused submission is still filed under the
  // competition it was meant for.
  auto c = running(*db, s.kind, s.now);
  std::optional<std::int64_t> competitionId;
  if (c) competitionId = c->id;
  // Commits although the score is turned down: without that, the audit row and the rejected count
  // would be lost. The count is kept on the score row, so for an account with no score yet the
  // update matches nothing.
  auto refuse = [&](ScoreVerdict verdict, const char* reason) {
    audit(*db, s, competitionId, false, reason);
    if (competitionId)
      db->prepare(
            "UPDATE competition_scores SET rejected = rejected + 1 WHERE competition_id = ? AND account_id = "
            "?")
          .bindAll(*competitionId, s.account)
          .run();
    transaction.commit();
    return ScoreOutcome{verdict, 0, 0};
  };
  if (s.refusal) return refuse(ScoreVerdict::refused, s.refusal->c_str());
  if (!c) return refuse(ScoreVerdict::closed, "closed");

  // Empty means no row yet, which differs from a best score of 0 and decides between insert and
  // update below.
  std::optional<double> best;
  {
    auto& query =
        db->prepare("SELECT best_score FROM competition_scores WHERE competition_id = ? AND account_id = ?");
    if (query.bindAll(c->id, s.account).step()) best = query.real(0);
    query.reset();
  }
  if (s.kind == CompetitionKind::cup) {
    // The cup alone asks for a verified phone. The statement is reset before refuse() starts
    // writing.
    auto& phone = db->prepare("SELECT 1 FROM accounts WHERE id = ? AND phone_verified_at IS NOT NULL");
    bool verified = phone.bindAll(s.account).step();
    phone.reset();
    if (!verified) return refuse(ScoreVerdict::noPhone, "no phone");
  }

  // With a best of 50, a 60 replaces both score and time, while another 50 merely raises the
  // submission count. Keeping the old time on an equal score matters, because the earlier time
  // wins a tie and resubmitting would otherwise cost the player places.
  if (!best)
    db->prepare(
          "INSERT INTO competition_scores (competition_id, account_id, best_score, best_reached_at, "
          "submissions, "
          "last_submitted_at) VALUES (?, ?, ?, ?, 1, ?)")
        .bindAll(c->id, s.account, s.value, s.now, s.now)
        .run();
  else if (s.value > *best)
    db->prepare(
          "UPDATE competition_scores SET best_score = ?, best_reached_at = ?, submissions = submissions + 1, "
          "last_submitted_at = ? WHERE competition_id = ? AND account_id = ?")
        .bindAll(s.value, s.now, s.now, c->id, s.account)
        .run();
  else
    db->prepare(
          "UPDATE competition_scores SET submissions = submissions + 1, last_submitted_at = ? "
          "WHERE competition_id = ? AND account_id = ?")
        .bindAll(s.now, c->id, s.account)
        .run();
  audit(*db, s, competitionId, true, nullptr);

  ScoreOutcome out{ScoreVerdict::accepted, 0, 0};
  // Read after the write and inside the same transaction, so the rank already counts this
  // submission. What comes back is the player's best, which may be higher than the score just
  // sent.
  auto& mine = db->prepare(std::string("SELECT m.best_score, ") + kRowsBefore +
                           " + 1 FROM competition_scores m WHERE m.competition_id = ? AND m.account_id = ?");
  if (mine.bindAll(c->id, s.account).step()) {
    // Cuts off the fraction for the reply: 1234.9 is reported as 1234. The rank is still computed
    // from the full value.
    out.score = static_cast<std::int64_t>(std::trunc(mine.real(0)));
    out.rank = mine.integer(1);
  }
  mine.reset();
  transaction.commit();
  return out;
}

std::optional<PrizeReport> SqlRepository::reportPrize(CompetitionKind kind, AccountId account,
                                                      UnixSeconds now, std::int64_t expirySeconds) {
  // Settling comes first, so a prize can be reported right after the finish without waiting for
  // settleFinished.
  auto db = lease();
  Transaction transaction(*db);
  settleAll(*db, now);
  auto prize = pendingPrize(*db, kind, account, now, expirySeconds, false);
  // The timestamp is what consumePrize looks for. Until it is consumed or expires, the same prize
  // is reported again on the next call.
  if (prize)
    db->prepare("UPDATE prize_awards SET last_reported_at = ? WHERE competition_id = ? AND account_id = ?")
        .bindAll(now, prize->competitionId, account)
        .run();
  transaction.commit();
  return prize;
}

// Takes no competition id: it consumes the prize last reported to this account. With prizes A and
// B waiting and A the older, a report names A, this call marks A, and the next report names B.
// False when nothing pending was ever reported, so a prize cannot be consumed unseen. No settling
// is needed, as an unsettled prize cannot have been reported.
bool SqlRepository::consumePrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                                 std::int64_t expirySeconds) {
  auto db = lease();
  Transaction transaction(*db);
  auto prize = pendingPrize(*db, kind, account, now, expirySeconds, true);
  if (!prize) return false;
  db->prepare("UPDATE prize_awards SET consumed_at = ? WHERE competition_id = ? AND account_id = ?")
      .bindAll(now, prize->competitionId, account)
      .run();
  transaction.commit();
  return true;
}

// The same condition submitScore applies to the cup, so both give the same answer.
bool SqlRepository::hasVerifiedPhone(AccountId account) {
  auto db = lease();
  auto& query = db->prepare("SELECT 1 FROM accounts WHERE id = ? AND phone_verified_at IS NOT NULL");
  bool verified = query.bindAll(account).step();
  query.reset();
  return verified;
}

// Reads, but also writes: finished competitions are settled first so that their final ranks count,
// hence the transaction and commit.
std::optional<std::int64_t> SqlRepository::bestFinalRank(CompetitionKind kind, AccountId account,
                                                         UnixSeconds now) {
  auto db = lease();
  Transaction transaction(*db);
  settleAll(*db, now);
  auto& query = db->prepare(
      "SELECT MIN(s.final_rank) FROM competition_scores s JOIN competitions c ON c.id = s.competition_id "
      "WHERE s.account_id = ? AND c.kind = ? AND s.final_rank IS NOT NULL");
  // MIN over no rows is null, so an account that never finished a competition of this kind gets
  // nothing rather than 0.
  std::optional<std::int64_t> best;
  if (query.bindAll(account, text(kind)).step()) best = query.optionalInteger(0);
  query.reset();
  transaction.commit();
  return best;
}

// Checks everything before the first write. A refused request stores no row and therefore does not
// use up the limits, which count stored codes.
PhoneRequestOutcome SqlRepository::requestPhoneCode(const PhoneCodeRequest& r) {
  auto db = lease();
  Transaction transaction(*db);
  {
    // Refuses a number already held by a different account; the own account is left out so that it
    // can verify its number again.
    auto& holder = db->prepare("SELECT id FROM accounts WHERE phone_number = ? AND id != ?");
    bool taken = holder.bindAll(r.number, r.account).step();
    holder.reset();
    if (taken) return PhoneRequestOutcome::numberTaken;
    auto& own =
        db->prepare("SELECT phone_number FROM accounts WHERE id = ? AND phone_verified_at IS NOT NULL");
    std::optional<std::string> verified;
    if (own.bindAll(r.account).step()) verified = own.optionalText(0);
    own.reset();
    // Once verified, an account cannot switch to another number here, but it may ask for a new
    // code for the same one.
    if (verified && *verified != r.number) return PhoneRequestOutcome::otherNumberVerified;
  }
  UnixSeconds dayAgo = r.now - kDay;
  // Counts requests for this number from all accounts. It lengthens the pause below and is not a
  // refusal in itself.
  auto perNumber = recentCodes(*db, "number", std::string_view(r.number), dayAgo).first;
  std::int64_t mine = 0, myLast = 0;
  {
    // Narrower than the count above: this number requested by this account. The pause is measured
    // from the newest of these, so other accounts' requests do not move its starting point.
    auto& query = db->prepare(
        "SELECT COUNT(*), COALESCE(MAX(created_at), 0) FROM phone_verifications WHERE number = ? AND "
        "account_id = ? AND created_at > ?");
    if (query.bindAll(r.number, r.account, dayAgo).step()) {
      mine = query.integer(0);
      myLast = query.integer(1);
    }
    query.reset();
  }
  auto perAccount = recentCodes(*db, "account_id", r.account, dayAgo).first;
  auto perSource = recentCodes(*db, "source", std::string_view(r.source), dayAgo).first;
  // If the daily limit per number were 5, five stored codes would switch the next request to the
  // slowed pause.
  std::int64_t pause = perNumber >= r.limits.perNumberPerDay ? r.limits.slowedSecondsPerNumber
                                                             : r.limits.secondsBetweenPerNumber;
  // The pause applies from the account's second code for this number on; mine > 0 lets the first
  // one through. The three daily limits refuse as soon as the stored count has reached them.
  if ((mine > 0 && r.now - myLast < pause) || mine >= r.limits.perNumberPerAccountPerDay ||
      perAccount >= r.limits.perAccountPerDay || perSource >= r.limits.perSourcePerDay)
    return PhoneRequestOutcome::tooMany;

  // Leaves at most one pending code per account, so an older message stops working once a newer
  // one is sent.
  db->prepare("UPDATE phone_verifications SET state = 'replaced' WHERE account_id = ? AND state = 'pending'")
      .bindAll(r.account)
      .run();
  // The verification row gets the hash of the code, bound as a blob because it is raw bytes. The
  // readable text goes into the outbox row alone.
  db->prepare(
        "INSERT INTO phone_verifications (account_id, number, code_hash, created_at, expires_at, state, "
        "source) "
        "VALUES (?, ?, ?, ?, ?, 'pending', ?)")
      .bindAll(r.account, r.number, Blob{r.codeHash}, r.now, r.now + r.lifetimeSeconds, r.source)
      .run();
  // Same transaction as the code: there is never a message without a stored code, nor a code
  // without its message.
  db->prepare("INSERT INTO sms_outbox (number, text, created_at) VALUES (?, ?, ?)")
      .bindAll(r.number, r.smsText, r.now)
      .run();
  transaction.commit();
  return PhoneRequestOutcome::sent;
}

// Judges the newest code of the account, whatever its state, and does not fall back to an older
// one.
PhoneVerifyOutcome SqlRepository::verifyPhoneCode(AccountId account, const std::string& codeHash,
                                                  UnixSeconds now, int maxWrongTries) {
  auto db = lease();
  Transaction transaction(*db);
  std::int64_t id = 0, expiresAt = 0, attempts = 0;
  std::string number, storedHash, state;
  {
    auto& query = db->prepare(
        "SELECT id, number, code_hash, expires_at, attempts, state FROM phone_verifications "
        "WHERE account_id = ? ORDER BY id DESC LIMIT 1");
    bool found = query.bindAll(account).step();
    if (found) {
      id = query.integer(0);
      number = query.text(1);
      storedHash = query.text(2);
      expiresAt = query.integer(3);
      attempts = query.integer(4);
      state = query.text(5);
    }
    query.reset();
    if (!found) return PhoneVerifyOutcome::expired;
  }
  // Tested before the general state check, which would otherwise report a code used up by wrong
  // tries as expired.
  if (state == "void") return PhoneVerifyOutcome::exhausted;
  // Covers replaced and already verified codes as well. A code expiring at 600 still works at 599
  // and no longer at 600.
  if (state != "pending" || now >= expiresAt) return PhoneVerifyOutcome::expired;
  if (!sameBytes(storedHash, codeHash)) {
    // Counts the current try too: with a maximum of 3 and 2 stored attempts, this third wrong code
    // voids the row. The commit below is what makes wrong tries add up across calls.
    bool exhausted = attempts + 1 >= maxWrongTries;
    db->prepare("UPDATE phone_verifications SET attempts = attempts + 1, state = ? WHERE id = ?")
        .bindAll(std::string_view(exhausted ? "void" : "pending"), id)
        .run();
    transaction.commit();
    return exhausted ? PhoneVerifyOutcome::exhausted : PhoneVerifyOutcome::wrong;
  }
  {
    // Checked again because another account may have verified the number since the code was
    // requested. The code stays pending in that case.
    auto& holder = db->prepare("SELECT id FROM accounts WHERE phone_number = ? AND id != ?");
    bool taken = holder.bindAll(number, account).step();
    holder.reset();
    if (taken) return PhoneVerifyOutcome::numberTaken;
  }
  db->prepare("UPDATE accounts SET phone_number = ?, phone_verified_at = ? WHERE id = ?")
      .bindAll(number, now, account)
      .run();
  // Takes the row out of the pending state, so the same code cannot be used a second time.
  db->prepare("UPDATE phone_verifications SET state = 'verified' WHERE id = ?").bindAll(id).run();
  transaction.commit();
  return PhoneVerifyOutcome::verified;
}

// Validates times and prizes before taking a connection. Returns the reason for a refusal, or
// nothing on success.
std::optional<std::string> SqlRepository::openCompetition(const NewCompetition& n, std::int64_t* id) {
  if (n.finishAt <= n.startAt) return "the finish must be after the start";
  if (auto refusal = checkPrizes(n.prizes)) return refusal;
  auto db = lease();
  Transaction transaction(*db);
  {
    // Two ranges overlap when each starts before the other ends. After one from 100 to 200, a new
    // start at 200 is allowed and 199 is not. Only the same kind is compared, so a cup may run
    // beside a tournament.
    auto& overlap =
        db->prepare("SELECT id FROM competitions WHERE kind = ? AND start_at < ? AND ? < finish_at LIMIT 1");
    overlap.bindAll(text(n.kind), n.finishAt, n.startAt);
    std::optional<std::int64_t> other;
    if (overlap.step()) other = overlap.integer(0);
    overlap.reset();
    if (other) return "overlaps " + std::string(text(n.kind)) + " " + std::to_string(*other);
  }
  db->prepare("INSERT INTO competitions (kind, start_at, finish_at, caption) VALUES (?, ?, ?, ?)")
      .bindAll(text(n.kind), n.startAt, n.finishAt, n.caption)
      .run();
  // Read right after the insert, before writePrizes adds rows of its own and changes the last id.
  std::int64_t newId = db->lastInsertId();
  writePrizes(*db, newId, n.prizes);
  transaction.commit();
  // Set after the commit, so the caller never receives the id of a competition that was not
  // stored. Null is accepted.
  if (id) *id = newId;
  return std::nullopt;
}

std::vector<Competition> SqlRepository::competitions(std::optional<CompetitionKind> kind) {
  auto db = lease();
  // The numbered placeholder appears twice but is bound once; when it is null the first condition
  // lets all kinds through.
  auto& query =
      db->prepare(std::string("SELECT ") + kCompetitionColumns +
                  " FROM competitions WHERE CAST(?1 AS TEXT) IS NULL OR kind = ?1 ORDER BY start_at, id");
  query.reset();
  if (kind) query.bind(1, text(*kind));
  std::vector<Competition> out;
  while (query.step()) out.push_back(readCompetition(query));
  return out;
}

std::vector<Prize> SqlRepository::prizes(std::int64_t competitionId) {
  auto db = lease();
  return prizeTable(*db, competitionId);
}

// Can be used until settlement, even after the finish. From then on it is refused, because the
// awards hold copies of the amounts and a new table would not change them.
std::optional<std::string> SqlRepository::setPrizes(std::int64_t competitionId,
                                                    const std::vector<Prize>& prizes) {
  if (auto refusal = checkPrizes(prizes)) return refusal;
  auto db = lease();
  Transaction transaction(*db);
  auto c = byId(*db, competitionId);
  if (!c) return "no competition " + std::to_string(competitionId);
  if (c->settledAt) return "its prizes were already paid out";
  writePrizes(*db, competitionId, prizes);
  transaction.commit();
  return std::nullopt;
}

// Unlike setPrizes it has no settled check: the caption plays no part in ranks or awards.
std::optional<std::string> SqlRepository::setCaption(std::int64_t competitionId, const std::string& caption) {
  auto db = lease();
  Transaction transaction(*db);
  if (!byId(*db, competitionId)) return "no competition " + std::to_string(competitionId);
  db->prepare("UPDATE competitions SET caption = ? WHERE id = ?").bindAll(caption, competitionId).run();
  transaction.commit();
  return std::nullopt;
}

// For a competition from 100 to 200: at 200 or later it is refused, at 50 the row is deleted, and
// at 150 the finish moves to 150 and the prizes are settled at once.
std::optional<std::string> SqlRepository::closeCompetition(std::int64_t competitionId, UnixSeconds now) {
  auto db = lease();
  Transaction transaction(*db);
  auto c = byId(*db, competitionId);
  if (!c) return "no competition " + std::to_string(competitionId);
  if (c->finishAt <= now) return "it has already finished";
  if (c->startAt >= now) {
    // Planned and never open: nothing to settle, so it goes.
    db->prepare("DELETE FROM competitions WHERE id = ?").bindAll(competitionId).run();
  } else {
    // A finish equal to now already counts as finished, because the end is exclusive; submissions
    // then find the competition closed.
    db->prepare("UPDATE competitions SET finish_at = ?, operator_closed_at = ? WHERE id = ?")
        .bindAll(now, now, competitionId)
        .run();
    c->finishAt = now;
    settleOne(*db, *c, now);
  }
  transaction.commit();
  return std::nullopt;
}

// Calling it again is harmless, since settled competitions are no longer due; it then returns 0.
int SqlRepository::settleFinished(UnixSeconds now) {
  auto db = lease();
  Transaction transaction(*db);
  int settled = settleAll(*db, now);
  transaction.commit();
  return settled;
}

// Works for a competition in any state. The ranks come from the current order of the scores, not
// from final_rank.
std::vector<BoardRow> SqlRepository::standings(std::int64_t competitionId, int limit) {
  auto db = lease();
  return topRows(*db, competitionId, limit);
}

// Finds refusals by their stored reason text, so submitScore must have been given exactly
// kBeyondARun as the refusal. Newest first.
std::vector<HeldScore> SqlRepository::heldScores(std::int64_t competitionId) {
  auto db = lease();
  auto& query = db->prepare(
      "SELECT account_id, score_text, received_at FROM score_submissions WHERE competition_id = ? AND "
      "accepted = 0 AND reason = ? ORDER BY received_at DESC, id DESC");
  query.bindAll(competitionId, std::string_view(kBeyondARun));
  std::vector<HeldScore> out;
  while (query.step()) out.push_back({query.integer(0), query.text(1), query.integer(2)});
  return out;
}

// Other players move up at once, as ranks are computed on reading. Refused after settlement, when
// final ranks and awards are fixed. Succeeds as well when the account had no score, and leaves the
// submission audit in place.
std::optional<std::string> SqlRepository::removeScore(std::int64_t competitionId, AccountId account) {
  auto db = lease();
  Transaction transaction(*db);
  auto c = byId(*db, competitionId);
  if (!c) return "no competition " + std::to_string(competitionId);
  if (c->settledAt) return "its prizes were already paid out";
  db->prepare("DELETE FROM competition_scores WHERE competition_id = ? AND account_id = ?")
      .bindAll(competitionId, account)
      .run();
  transaction.commit();
  return std::nullopt;
}

std::vector<OutboxMessage> SqlRepository::smsOutbox(int latest) {
  auto db = lease();
  // The inner query picks the newest rows, the outer one puts them back in order: with ids 1 to 10
  // and latest = 3 the result is 8, 9, 10.
  auto& query = db->prepare(
      "SELECT id, number, text, created_at FROM (SELECT * FROM sms_outbox ORDER BY id DESC LIMIT ?) AS "
      "latest ORDER BY "
      "id");
  query.bindAll(std::int64_t{latest});
  std::vector<OutboxMessage> out;
  while (query.step()) out.push_back({query.integer(0), query.text(1), query.text(2), query.integer(3)});
  return out;
}

// Can be repeated: a username that exists already returns its account id and leaves that account
// as it is.
AccountId SqlRepository::createSeedPlayer(const SeedPlayer& p) {
  auto db = lease();
  Transaction transaction(*db);
  {
    auto& existing = db->prepare("SELECT id FROM accounts WHERE username = ?");
    std::optional<AccountId> id;
    if (existing.bindAll(p.username).step()) id = existing.integer(0);
    existing.reset();
    if (id) return *id;
  }
  db->prepare(
        "INSERT INTO accounts (username, display_name, invite_code, phone_number, phone_verified_at, "
        "created_at, "
        "last_seen_at, created_from) VALUES (?, ?, ?, ?, ?, ?, ?, 'seed')")
      .bindAll(p.username, p.displayName, p.inviteCode, p.phoneNumber, p.now, p.now, p.now)
      .run();
  AccountId id = db->lastInsertId();
  transaction.commit();
  return id;
}

// Writes the score directly, with no audit row, pause or phone check. On a conflict the existing
// row wins, so seeding again does not overwrite a score.
void SqlRepository::seedScore(std::int64_t competitionId, AccountId account, double score,
                              UnixSeconds reachedAt) {
  auto db = lease();
  db->prepare(
        "INSERT INTO competition_scores (competition_id, account_id, best_score, best_reached_at, "
        "submissions, last_submitted_at) VALUES (?, ?, ?, ?, 1, ?) ON CONFLICT DO NOTHING")
      .bindAll(competitionId, account, score, reachedAt, reachedAt)
      .run();
}

}  // namespace vandrel::server
