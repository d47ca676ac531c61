// The social part of the SQL repository: sign-in links, friendships and their gifts, public
// profiles, news, challenge periods, gift codes and the banner metadata. It borrows connections
// from the repository's pool.

#include <string>
#include <variant>
#include <vector>

#include "server/store/sql_repository.hpp"

namespace vandrel::server {

// Answers the social calls by turning each one into SQL on a connection leased from the owning
// SqlRepository for that call. Methods that check before they write, or write several rows that
// belong together, do so inside one Transaction and leave early without commit when they refuse.
// The anonymous-namespace helpers take the caller's Database, so their reads and writes join that
// same transaction. A sign-in creates the account-link gift that linkGift shows and redeemGift
// pays, and addFriend and redeemGift share the wrong-code counters in rate_events. The object
// holds no state besides the reference to its owner.
class SqlSocialRepository final : public SocialRepository {
 public:
  explicit SqlSocialRepository(SqlRepository& owner) : owner_(owner) {}

  SignInResult signIn(const SignInRequest& request) override;
  bool holdsBackLoweringUpload(const std::string& tokenHash, std::int64_t bestLevel, UnixSeconds now,
                               std::int64_t holdSeconds) override;
  std::vector<FriendRow> friends(AccountId id) override;
  AddFriendOutcome addFriend(AccountId id, const std::string& inviteCode, const FriendPolicy& policy,
                             UnixSeconds now, const WrongCodeLimit& wrong) override;
  void removeFriend(AccountId id, AccountId friendId, UnixSeconds now) override;
  void markFriendGiftsReceived(AccountId id, const std::vector<AccountId>& from, UnixSeconds now) override;
  std::optional<PublicProfile> publicProfile(AccountId id) override;
  std::vector<NewsItem> news(UnixSeconds now, int limit) override;
  std::int64_t postNews(const NewsItem& item) override;
  std::vector<NewsListing> allNews(int limit) override;
  bool setNewsHidden(std::int64_t id, bool hidden) override;
  std::optional<ChallengePeriod> currentChallenge(UnixSeconds now) override;
  std::variant<ChallengePeriod, std::string> addChallenge(const ChallengePeriod& period) override;
  bool createGiftCode(const GiftCode& code, UnixSeconds now) override;
  std::vector<GiftCodeListing> giftCodes(int limit) override;
  bool expireGiftCode(const std::string& code, UnixSeconds now) override;
  std::optional<GiftPayment> redeemGift(AccountId id, const std::string& code, UnixSeconds now,
                                        const WrongCodeLimit& wrong) override;
  bool releaseGift(AccountId id, const std::string& code, UnixSeconds now,
                   std::int64_t windowSeconds) override;
  LinkGift linkGift(AccountId id) override;
  void setLinkGiftPayment(const GiftPayment& payment) override;
  std::optional<BannerMetadata> bannerMetadata(const std::string& gameKey, std::int64_t layer) override;
  void setBannerMetadata(const std::string& gameKey, std::int64_t layer, const BannerMetadata& banner,
                         UnixSeconds now) override;
  bool markOnce(const std::string& name, UnixSeconds now) override;
  bool isMarked(const std::string& name) override;

 private:
  // Not owned: the repository keeps this object in its own social_ member, so the reference is
  // good for as long as the object is reached through there.
  SqlRepository& owner_;
};

namespace {

constexpr std::int64_t kDay = 24 * 3600;
// The best level others are shown, for a progress document row `d`: that of the latest upload
// whose best level was not flagged as impossible (above what play allows, or risen faster than
// play allows), 0 when there is none; the player's own document keeps what was uploaded.
constexpr const char* kShownBestLevel =
    "(SELECT h.best_level FROM progress_history h WHERE h.account_id = d.account_id AND "
    "(h.flagged IS NULL OR h.flagged NOT LIKE '%BestLevel%') ORDER BY h.version DESC LIMIT 1)";
// What the account-link gift pays until an operator says otherwise.
constexpr GiftPayment kDefaultLinkGift{20, 2};

// Tells whether the query has a row. The reset comes before the return because the statement
// belongs to the connection, which goes back to the pool and must not carry a half-read result
// with it.
bool exists(Statement& query) {
  bool found = query.step();
  query.reset();
  return found;
}

// Reads the first column of the first row. No row and an SQL NULL both come back as nullopt, which
// matters for MAX and MIN: over an empty table they yield one row holding NULL, not zero rows.
std::optional<std::int64_t> singleInteger(Statement& query) {
  std::optional<std::int64_t> out;
  if (query.step() && !query.isNull(0)) out = query.integer(0);
  query.reset();
  return out;
}

// The wrong-code limit is checked and counted in the caller's transaction, with the lookup it
// guards: parallel guesses cannot all pass one count before any of them is noted.
bool wrongCodesFull(Database& db, const WrongCodeLimit& wrong, UnixSeconds now) {
  // One full key is enough to refuse, whatever the others say. A limit of 0 or less switches its
  // key off, here and in noteWrongCode alike.
  for (const auto& [key, limit] : wrong.keys) {
    if (limit <= 0) continue;
    // The window slides with the clock: with windowSeconds 3600 and now 10000, events later than
    // 6400 count. With a limit of 5, the fifth noted event in that span makes the next call
    // refuse.
    auto count = singleInteger(
        db.prepare("SELECT COUNT(*) FROM rate_events WHERE scope = ? AND key = ? AND happened_at > ?")
            .bindAll(wrong.scope, key, now - wrong.windowSeconds));
    if (count.value_or(0) >= limit) return true;
  }
  return false;
}

// Notes one wrong try under each key that has a limit. The rows count only if the caller commits,
// so a caller must go on to its commit after a wrong code instead of returning early.
void noteWrongCode(Database& db, const WrongCodeLimit& wrong, UnixSeconds now) {
  for (const auto& [key, limit] : wrong.keys)
    if (limit > 0)
      db.prepare("INSERT INTO rate_events (scope, key, happened_at) VALUES (?, ?, ?)")
          .bindAll(wrong.scope, key, now)
          .run();
}

// The fallback stands in for a missing row only as long as nothing was stored; a stored 0 is a
// value of its own and is returned as 0.
std::int64_t setting(Database& db, std::string_view name, std::int64_t fallback) {
  return singleInteger(db.prepare("SELECT value FROM social_settings WHERE name = ?").bindAll(name))
      .value_or(fallback);
}

// Inserts the setting or overwrites its value, so the first change and later ones take the same
// path.
void putSetting(Database& db, std::string_view name, std::int64_t value) {
  db.prepare(
        "INSERT INTO social_settings (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = "
        "excluded.value")
      .bindAll(name, value)
      .run();
}

// Stores the hash of the new token, bound as a Blob just as holdsBackLoweringUpload binds it for
// its lookup. With `existing` set, existing_sign_in_at gets the sign-in time, which starts the
// hold on lowering uploads; otherwise it stays NULL and no hold applies to this token.
void issueToken(Database& db, AccountId account, const SignInRequest& request, bool existing) {
  auto& insert = db.prepare(
      "INSERT INTO tokens (token_hash, account_id, kind, created_at, last_used_at, existing_sign_in_at, "
      "expires_at) VALUES (?, ?, 'linked', ?, ?, ?, ?)");
  insert.bindAll(Blob{request.tokenHash}, account, request.now, request.now,
                 existing ? SqlValue(request.now) : SqlValue(nullptr), orNull(request.tokenExpiresAt));
  insert.run();
}

// Gives the account its one account-link gift code and does nothing if it already owns one. The
// payment is copied from the settings into the code's row, so a later setLinkGiftPayment changes
// the gifts created after it and leaves this one as it is.
void createLinkGift(Database& db, AccountId account, const SignInRequest& request) {
  if (exists(db.prepare("SELECT 1 FROM gift_codes WHERE kind = 'account_link' AND owner_account_id = ?")
                 .bindAll(account)))
    return;
  std::int64_t balls = setting(db, "link_gift_balls", kDefaultLinkGift.balls);
  std::int64_t tricks = setting(db, "link_gift_tricks", kDefaultLinkGift.tricks);
  for (int attempt = 0;; ++attempt) {
    // Draws happen for attempts 0 to 15, and the check before the seventeenth throws. That bounds
    // the loop if the generator keeps returning taken codes, and the exception passes the caller's
    // commit by, so no account is left without its gift.
    if (attempt == 16) throw StorageError("no free gift code after 16 draws");
    std::string code = request.nextGiftCode();
    if (exists(db.prepare("SELECT 1 FROM gift_codes WHERE code = ?").bindAll(code))) continue;
    db.prepare(
          "INSERT INTO gift_codes (code, kind, owner_account_id, balls, tricks, max_redemptions, created_at) "
          "VALUES (?, 'account_link', ?, ?, ?, 1, ?)")
        .bindAll(code, account, balls, tricks, request.now)
        .run();
    return;
  }
}

// Creates an account that belongs to the provider identity from the start. The final username
// contains the row id, which is known only after the insert, so the row starts as 'new:' plus its
// invite code, which was just checked to be free, and is renamed at once: id 42 becomes
// 'player42'.
AccountId createLinkedAccount(Database& db, const SignInRequest& request) {
  std::string inviteCode;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 16) throw StorageError("no free invite code after 16 draws");
    inviteCode = request.nextInviteCode();
    if (!exists(db.prepare("SELECT 1 FROM accounts WHERE invite_code = ?").bindAll(inviteCode))) break;
  }
  db.prepare(
        "INSERT INTO accounts (username, invite_code, email, provider, provider_subject, created_at, "
        "last_seen_at, created_from) VALUES ('new:' || ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(inviteCode, inviteCode, request.email, request.provider, request.subject, request.now,
               request.now, request.createdFrom)
      .run();
  // Must be read before another insert runs on this connection, since it reports the latest one.
  AccountId id = db.lastInsertId();
  db.prepare("UPDATE accounts SET username = 'player' || id WHERE id = ?").bindAll(id).run();
  return id;
}

// Brings a typed code into the form used for lookups: outer blanks, tabs and line ends go, and
// ASCII letters become upper case, so " ab1c\n" turns into "AB1C". Blanks inside stay. Input of
// nothing but white space gives an empty string, which addFriendIn and redeemIn turn down before
// any query. The SQL comparison is exact, so a stored code has to be in upper case to be found.
std::string normalisedCode(const std::string& code) {
  auto begin = code.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  auto end = code.find_last_not_of(" \t\r\n");
  std::string out = code.substr(begin, end - begin + 1);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Reads by position, so the numbers here and the order of kPeriodColumns must change together; a
// column added in the middle of one of them would shift the values after it without an error.
ChallengePeriod readPeriod(Statement& q) {
  ChallengePeriod p;
  p.id = q.integer(0);
  p.order = q.integer(1);
  p.startAt = q.integer(2);
  p.finishAt = q.integer(3);
  p.maxScore = q.integer(4);
  p.pointsEasy = q.integer(5);
  p.pointsMedium = q.integer(6);
  p.pointsHard = q.integer(7);
  p.goldBalls = q.integer(8);
  p.goldTricks = q.integer(9);
  p.silverBalls = q.integer(10);
  p.silverTricks = q.integer(11);
  p.bronzeBalls = q.integer(12);
  p.bronzeTricks = q.integer(13);
  return p;
}

// "order" is an SQL keyword, hence the quotes around it here and in the other statements on
// challenge_periods.
constexpr const char* kPeriodColumns =
    "id, \"order\", start_at, finish_at, max_score, points_easy, points_medium, points_hard, gold_balls, "
    "gold_tricks, silver_balls, silver_tricks, bronze_balls, bronze_tricks";

}  // namespace

// Builds the social part on first use. The lock keeps two threads from each making one; later
// calls return the same object, so the reference stays good while the repository lives.
SocialRepository& SqlRepository::social() {
  std::lock_guard lock(mutex_);
  if (!social_) social_ = std::make_shared<SqlSocialRepository>(*this);
  return *social_;
}

SignInResult SqlSocialRepository::signIn(const SignInRequest& request) {
  auto db = owner_.lease();
  // The account lookup, the linking, the gift and the token stand or fall together: if a step
  // throws, the commit is not reached, and no account is left linked without its token.
  Transaction transaction(*db);
  SignInResult result;
  auto linked =
      singleInteger(db->prepare("SELECT id FROM accounts WHERE provider = ? AND provider_subject = ?")
                        .bindAll(request.provider, request.subject));
  // The identity already has an account, so that account wins and the caller's guest progress is
  // not merged into it.
  if (linked) {
    result.account = *linked;
    auto version = singleInteger(
        db->prepare("SELECT version FROM progress_documents WHERE account_id = ?").bindAll(*linked));
    // Without a document the client must upload, not download: it is told "first time".
    result.firstTime = !version;
    // Marks the history entry of the version the document holds at this moment, so the state from
    // before this device's first upload can be told apart from the entries that follow.
    if (version)
      db->prepare(
            "UPDATE progress_history SET reason = 'restore point', sign_in = 1 WHERE account_id = ? AND "
            "version = "
            "?")
          .bindAll(*linked, *version)
          .run();
    // A sign-in that brings no email leaves the stored one alone instead of blanking it.
    if (!request.email.empty())
      db->prepare("UPDATE accounts SET email = ? WHERE id = ?").bindAll(request.email, *linked).run();
    // The guest left behind keeps everything it had; support can see where it went.
    if (request.caller && *request.caller != *linked)
      db->prepare(
            "UPDATE accounts SET status = 'merged', merged_into = ? WHERE id = ? AND provider IS NULL AND "
            "status = 'active'")
          .bindAll(*linked, *request.caller)
          .run();
    // Only a sign-in to an account that already has a document counts as existing; with no
    // document there is no stored level that an upload could lower.
    issueToken(*db, *linked, request, !result.firstTime);
  } else {
    // A caller qualifies only as an active account without a provider. One already linked to
    // another identity, or already merged, must not be taken over, so such a sign-in gets an
    // account of its own.
    bool callerIsGuest =
        request.caller &&
        exists(db->prepare("SELECT 1 FROM accounts WHERE id = ? AND provider IS NULL AND status = 'active'")
                   .bindAll(*request.caller));
    // The guest account is linked in place: it keeps its id, and with it everything stored under
    // that id, such as progress, friends and invite code.
    if (callerIsGuest) {
      result.account = *request.caller;
      result.linkedCaller = true;
      db->prepare("UPDATE accounts SET provider = ?, provider_subject = ?, email = ? WHERE id = ?")
          .bindAll(request.provider, request.subject, request.email, *request.caller)
          .run();
    } else {
      result.account = createLinkedAccount(*db, request);
    }
    createLinkGift(*db, result.account, request);
    issueToken(*db, result.account, request, false);
  }
  transaction.commit();
  return result;
}

// Tells whether an upload should wait because its token recently signed in to an existing account
// and the upload's best level is below the stored one. Both comparisons are strict. With
// holdSeconds 600 and a sign-in at 1000, the hold covers now 1599 but not 1600; with a stored
// level of 50, an upload of 49 is held and one of 50 is not. An unknown token or an account
// without a document gives false.
bool SqlSocialRepository::holdsBackLoweringUpload(const std::string& tokenHash, std::int64_t bestLevel,
                                                  UnixSeconds now, std::int64_t holdSeconds) {
  auto db = owner_.lease();
  auto& query = db->prepare(
      "SELECT 1 FROM tokens t JOIN progress_documents p ON p.account_id = t.account_id "
      "WHERE t.token_hash = ? AND t.existing_sign_in_at IS NOT NULL AND t.existing_sign_in_at > ? "
      "AND p.best_level > ?");
  return exists(query.bindAll(Blob{tokenHash}, now - holdSeconds, bestLevel));
}

// Lists the active friendships in the order they were first made, with friend_id settling ties.
// The joined level is kShownBestLevel forced into 0 to 32767, so 40000 is shown as 32767. The LEFT
// JOIN keeps friends who have no progress document; they appear with level 0 and the avatar
// 'Default'.
std::vector<FriendRow> SqlSocialRepository::friends(AccountId id) {
  auto db = owner_.lease();
  auto& query = db->prepare(
      std::string("SELECT a.id, a.username, a.display_name, CASE WHEN COALESCE(p.best_level, 0) < 0 "
                  "THEN 0 WHEN p.best_level > 32767 THEN 32767 ELSE COALESCE(p.best_level, 0) END, "
                  "f.gift_balls, f.gift_received, COALESCE(p.active_avatar, 'Default') FROM "
                  "friendships f JOIN accounts a ON a.id = f.friend_id LEFT JOIN (SELECT "
                  "account_id, active_avatar, ") +
      kShownBestLevel +
      " AS best_level FROM progress_documents d) p ON p.account_id = a.id "
      "WHERE f.account_id = ? AND f.active = 1 ORDER BY f.created_at, f.friend_id");
  query.bindAll(id);
  std::vector<FriendRow> out;
  while (query.step())
    out.push_back(FriendRow{query.integer(0), query.text(1), query.optionalText(2), query.integer(3),
                            query.integer(4), query.integer(5) != 0, query.text(6)});
  return out;
}

namespace {

// Decides and writes a friendship inside the caller's transaction. A friendship is two rows, one
// per direction, which are written, revived and ended together, so looking at the caller's row is
// enough to know the state of both.
AddFriendOutcome addFriendIn(Database& db, AccountId id, const std::string& inviteCode,
                             const FriendPolicy& policy, UnixSeconds now) {
  std::string code = normalisedCode(inviteCode);
  if (code.empty()) return AddFriendOutcome::unknownCode;
  auto other = singleInteger(
      db.prepare("SELECT id FROM accounts WHERE invite_code = ? AND status = 'active'").bindAll(code));
  if (!other) return AddFriendOutcome::unknownCode;
  if (*other == id) return AddFriendOutcome::ownCode;
  // Three states: no value means the two were never friends, 0 means they were once, and 1 means
  // they are now.
  auto active =
      singleInteger(db.prepare("SELECT active FROM friendships WHERE account_id = ? AND friend_id = ?")
                        .bindAll(id, *other));
  if (active && *active) return AddFriendOutcome::alreadyFriends;

  // Inactive rows are left out, so ending a friendship frees a place on both sides.
  auto count = [&](AccountId who) {
    return singleInteger(db.prepare("SELECT COUNT(*) FROM friendships WHERE account_id = ? AND active = 1")
                             .bindAll(who))
        .value_or(0);
  };
  // Counts additions over the last 24 hours, not since midnight. Of the two rows, only that of the
  // player who typed the code has via_code_of equal to friend_id, so being added by others uses up
  // none of the allowance. Removed friendships still count, so adding and removing in turn does
  // not get around it.
  auto addsToday = singleInteger(db.prepare("SELECT COUNT(*) FROM friendships WHERE account_id = ? AND "
                                            "via_code_of = friend_id AND added_at > ?")
                                     .bindAll(id, now - kDay))
                       .value_or(0);
  // Both players need a free place, and a revived friendship is held to the same limits as a new
  // one.
  if (count(id) >= policy.maxFriends || count(*other) >= policy.maxFriends || addsToday >= policy.addsPerDay)
    return AddFriendOutcome::limitReached;

  if (active) {
    // Friends before: the old rows and their gift flags come back, with no new gift.
    db.prepare(
          "UPDATE friendships SET active = 1, removed_at = NULL, added_at = ?, via_code_of = ? WHERE "
          "(account_id = ? AND friend_id = ?) OR (account_id = ? AND friend_id = ?)")
        .bindAll(now, *other, id, *other, *other, id)
        .run();
    return AddFriendOutcome::reactivated;
  }
  // Works out the gift for one side. Rows with a gift count even when the friendship has ended, so
  // a removed friend does not free a gifted place. With giftedFriendshipsPerAccount at 5, the
  // fifth gifted friendship pays giftBalls and the sixth is stored with 0. Each side is judged on
  // its own, so one may get a gift while the other gets none.
  auto giftFor = [&](AccountId who) {
    auto gifted =
        singleInteger(db.prepare("SELECT COUNT(*) FROM friendships WHERE account_id = ? AND gift_balls > 0")
                          .bindAll(who))
            .value_or(0);
    return gifted < policy.giftedFriendshipsPerAccount ? policy.giftBalls : std::int64_t{0};
  };
  std::int64_t giftForCaller = giftFor(id), giftForOther = giftFor(*other);
  auto& insert = db.prepare(
      "INSERT INTO friendships (account_id, friend_id, active, created_at, added_at, via_code_of, "
      "gift_balls) "
      "VALUES (?, ?, 1, ?, ?, ?, ?)");
  // Both rows carry the other player's id in via_code_of, because it was that player's code that
  // was typed; the daily count above relies on this.
  insert.bindAll(id, *other, now, now, *other, giftForCaller).run();
  insert.bindAll(*other, id, now, now, *other, giftForOther).run();
  return AddFriendOutcome::added;
}

}  // namespace

AddFriendOutcome SqlSocialRepository::addFriend(AccountId id, const std::string& inviteCode,
                                                const FriendPolicy& policy, UnixSeconds now,
                                                const WrongCodeLimit& wrong) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  // Comes before the lookup, so a player over the limit learns nothing about the code, not even
  // whether it is right.
  if (wrongCodesFull(*db, wrong, now)) return AddFriendOutcome::tooManyWrongCodes;
  auto outcome = addFriendIn(*db, id, inviteCode, policy, now);
  // Only an unknown code counts as a wrong try; the own code, an existing friend or a full list do
  // not. The commit below runs for refusals too, as otherwise the noted try would be lost.
  if (outcome == AddFriendOutcome::unknownCode) noteWrongCode(*db, wrong, now);
  transaction.commit();
  return outcome;
}

// Ends both directions in one statement and keeps the rows, which is what lets addFriendIn revive
// them with their old gift flags. The test on active = 1 makes a repeated call change nothing, so
// removed_at keeps the time of the first removal.
void SqlSocialRepository::removeFriend(AccountId id, AccountId friendId, UnixSeconds now) {
  auto db = owner_.lease();
  db->prepare(
        "UPDATE friendships SET active = 0, removed_at = ? WHERE active = 1 AND ((account_id = ? AND "
        "friend_id = "
        "?) OR (account_id = ? AND friend_id = ?))")
      .bindAll(now, id, friendId, friendId, id)
      .run();
}

void SqlSocialRepository::markFriendGiftsReceived(AccountId id, const std::vector<AccountId>& from,
                                                  UnixSeconds now) {
  if (from.empty()) return;
  auto db = owner_.lease();
  Transaction transaction(*db);
  // The condition gift_received = 0 keeps the first receipt time when an id is sent twice or a
  // call is repeated. Ids that are not active friends match no row and are passed over silently.
  auto& update = db->prepare(
      "UPDATE friendships SET gift_received = 1, gift_received_at = ? WHERE account_id = ? AND friend_id = ? "
      "AND active = 1 AND gift_received = 0");
  for (AccountId friendId : from) update.bindAll(now, id, friendId).run();
  transaction.commit();
}

// Collects what others may see of a player in one query. An account without a progress document
// still has a profile, with zeros and the avatar 'Default'; only an unknown id gives nullopt. In
// the best tournament place, 0 means that no final rank exists yet, since real places start at 1.
std::optional<PublicProfile> SqlSocialRepository::publicProfile(AccountId id) {
  auto db = owner_.lease();
  auto& query = db->prepare(
      std::string("SELECT a.username, a.display_name, COALESCE(p.shown_best_level, 0), "
                  "COALESCE(p.medal_zelvo, 0), ") +
      "COALESCE(p.medal_brantok, 0), COALESCE(p.medal_tricky, 0), COALESCE(p.medal_goaler_rage, 0), "
      "COALESCE(p.challenge_score, 0), COALESCE(p.challenge_gold, 0), COALESCE(p.challenge_silver, 0), "
      "COALESCE(p.challenge_bronze, 0), COALESCE(p.active_avatar, 'Default'), "
      "(SELECT COUNT(*) FROM friendships f WHERE f.account_id = a.id AND f.active = 1), "
      // Tournament places from the settled results, never from the player's own document.
      "(SELECT COUNT(*) FROM competition_scores s JOIN competitions c ON c.id = s.competition_id "
      " WHERE s.account_id = a.id AND c.kind = 'tournament' AND s.final_rank = 1), "
      "(SELECT COUNT(*) FROM competition_scores s JOIN competitions c ON c.id = s.competition_id "
      " WHERE s.account_id = a.id AND c.kind = 'tournament' AND s.final_rank = 2), "
      "(SELECT COUNT(*) FROM competition_scores s JOIN competitions c ON c.id = s.competition_id "
      " WHERE s.account_id = a.id AND c.kind = 'tournament' AND s.final_rank = 3), "
      "(SELECT COALESCE(MIN(s.final_rank), 0) FROM competition_scores s JOIN competitions c "
      " ON c.id = s.competition_id WHERE s.account_id = a.id AND c.kind = 'tournament') "
      "FROM accounts a LEFT JOIN (SELECT d.*, " +
      std::string(kShownBestLevel) +
      " AS shown_best_level FROM progress_documents d) p ON p.account_id = a.id WHERE a.id = ?");
  query.bindAll(id);
  if (!query.step()) return std::nullopt;
  PublicProfile out;
  // The numbers follow the select list above, which has 17 columns from 0 to 16; a new column in
  // the middle moves all those after it.
  out.username = query.text(0);
  out.displayName = query.optionalText(1);
  out.bestLevel = query.integer(2);
  out.medalZelvo = query.integer(3);
  out.medalBrantok = query.integer(4);
  out.medalTricky = query.integer(5);
  out.medalGoalerRage = query.integer(6);
  out.challengeScore = query.real(7);
  out.challengeGold = query.integer(8);
  out.challengeSilver = query.integer(9);
  out.challengeBronze = query.integer(10);
  out.activeAvatar = query.text(11);
  out.friends = query.integer(12);
  out.tourGold = query.integer(13);
  out.tourSilver = query.integer(14);
  out.tourBronze = query.integer(15);
  out.tourBest = query.integer(16);
  query.reset();
  return out;
}

std::vector<NewsItem> SqlSocialRepository::news(UnixSeconds now, int limit) {
  auto db = owner_.lease();
  // The inner query picks the newest `limit` items that are visible and already published, and the
  // outer one turns them round to oldest first. With ids 1 to 10 and a limit of 3, the result is
  // 8, 9, 10.
  auto& query = db->prepare(
      "SELECT id, title, body, link, published_at FROM (SELECT * FROM news WHERE hidden = 0 AND published_at "
      "<= "
      "? ORDER BY id DESC LIMIT ?) AS latest ORDER BY id");
  query.bindAll(now, std::int64_t{limit});
  std::vector<NewsItem> out;
  while (query.step())
    out.push_back(NewsItem{query.integer(0), query.text(1), query.text(2), query.text(3), query.integer(4)});
  return out;
}

std::int64_t SqlSocialRepository::postNews(const NewsItem& item) {
  auto db = owner_.lease();
  db->prepare("INSERT INTO news (title, body, link, published_at) VALUES (?, ?, ?, ?)")
      .bindAll(item.title, item.body, item.link, item.publishedAt)
      .run();
  // Read on the connection that did the insert, while the lease still keeps other threads off it.
  return db->lastInsertId();
}

// Unlike news(), this lists hidden items and those dated in the future too, newest first.
std::vector<NewsListing> SqlSocialRepository::allNews(int limit) {
  auto db = owner_.lease();
  auto& query = db->prepare("SELECT id, title, published_at, hidden FROM news ORDER BY id DESC LIMIT ?");
  query.bindAll(std::int64_t{limit});
  std::vector<NewsListing> out;
  while (query.step())
    out.push_back(NewsListing{query.integer(0), query.text(1), query.integer(2), query.integer(3) != 0});
  return out;
}

bool SqlSocialRepository::setNewsHidden(std::int64_t id, bool hidden) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  // False means there is no such item; setting a state the item already has still returns true.
  if (!exists(db->prepare("SELECT 1 FROM news WHERE id = ?").bindAll(id))) return false;
  db->prepare("UPDATE news SET hidden = ? WHERE id = ?").bindAll(std::int64_t{hidden ? 1 : 0}, id).run();
  transaction.commit();
  return true;
}

// Picks the period that started last. finish_at is not part of the condition, so a finished period
// keeps being returned until the next one starts, and nullopt means that none has started yet.
std::optional<ChallengePeriod> SqlSocialRepository::currentChallenge(UnixSeconds now) {
  auto db = owner_.lease();
  auto& query = db->prepare(std::string("SELECT ") + kPeriodColumns +
                            " FROM challenge_periods WHERE start_at <= ? ORDER BY start_at DESC LIMIT 1");
  query.bindAll(now);
  if (!query.step()) return std::nullopt;
  auto period = readPeriod(query);
  query.reset();
  return period;
}

std::variant<ChallengePeriod, std::string> SqlSocialRepository::addChallenge(const ChallengePeriod& period) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  // Periods may touch but not overlap. Beside a stored period from 100 to 200, a new one from 200
  // to 300 passes, since 200 > 200 is false, while one from 199 is refused.
  if (exists(db->prepare("SELECT 1 FROM challenge_periods WHERE start_at < ? AND finish_at > ?")
                 .bindAll(period.finishAt, period.startAt)))
    return std::string("it overlaps another challenge period");
  auto highest = singleInteger(db->prepare("SELECT MAX(\"order\") FROM challenge_periods")).value_or(0);
  // A later period must carry a greater order, or devices would keep the old period's progress.
  auto laterOrder = singleInteger(
      db->prepare("SELECT MIN(\"order\") FROM challenge_periods WHERE start_at > ?").bindAll(period.startAt));
  auto earlierOrder = singleInteger(
      db->prepare("SELECT MAX(\"order\") FROM challenge_periods WHERE start_at < ?").bindAll(period.startAt));
  ChallengePeriod stored = period;
  // Order 0 asks for the next free number, the highest plus one, or 1 in an empty table. That only
  // fits at the end of the timeline, so with a later period present the caller has to choose the
  // order.
  if (stored.order == 0) {
    if (laterOrder) return std::string("give an order: a later period exists");
    stored.order = highest + 1;
  }
  // The order must lie strictly between those of the neighbours in time: between periods with
  // orders 3 and 7, the values 4, 5 and 6 are accepted.
  if ((earlierOrder && stored.order <= *earlierOrder) || (laterOrder && stored.order >= *laterOrder))
    return std::string("the order must grow with the start time");
  db->prepare(
        "INSERT INTO challenge_periods (\"order\", start_at, finish_at, max_score, points_easy, "
        "points_medium, "
        "points_hard, gold_balls, gold_tricks, silver_balls, silver_tricks, bronze_balls, bronze_tricks) "
        "VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(stored.order, stored.startAt, stored.finishAt, stored.maxScore, stored.pointsEasy,
               stored.pointsMedium, stored.pointsHard, stored.goldBalls, stored.goldTricks,
               stored.silverBalls, stored.silverTricks, stored.bronzeBalls, stored.bronzeTricks)
      .run();
  stored.id = db->lastInsertId();
  transaction.commit();
  return stored;
}

// Adds a campaign code, or returns false and leaves the existing one untouched if the code is
// taken, by an account-link gift as well. A missing date or redemption limit is stored as NULL,
// which redeemIn reads as no restriction.
bool SqlSocialRepository::createGiftCode(const GiftCode& code, UnixSeconds now) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  if (exists(db->prepare("SELECT 1 FROM gift_codes WHERE code = ?").bindAll(code.code))) return false;
  db->prepare(
        "INSERT INTO gift_codes (code, kind, balls, tricks, valid_from, valid_until, max_redemptions, "
        "created_at) VALUES (?, 'campaign', ?, ?, ?, ?, ?, ?)")
      .bindAll(code.code, code.balls, code.tricks, orNull(code.validFrom), orNull(code.validUntil),
               orNull(code.maxRedemptions), now)
      .run();
  transaction.commit();
  return true;
}

std::vector<GiftCodeListing> SqlSocialRepository::giftCodes(int limit) {
  auto db = owner_.lease();
  // Leaves the players' own account-link codes out. The code as second sort key gives entries
  // created in the same second a fixed order.
  auto& query = db->prepare(
      "SELECT code, kind, balls, tricks, valid_from, valid_until, max_redemptions, redemptions FROM "
      "gift_codes "
      "WHERE kind = 'campaign' ORDER BY created_at DESC, code LIMIT ?");
  query.bindAll(std::int64_t{limit});
  std::vector<GiftCodeListing> out;
  while (query.step()) {
    GiftCodeListing listing;
    listing.code.code = query.text(0);
    listing.kind = query.text(1);
    listing.code.balls = query.integer(2);
    listing.code.tricks = query.integer(3);
    listing.code.validFrom = query.optionalInteger(4);
    listing.code.validUntil = query.optionalInteger(5);
    listing.code.maxRedemptions = query.optionalInteger(6);
    listing.redemptions = query.integer(7);
    out.push_back(std::move(listing));
  }
  return out;
}

// Ends a campaign by moving its valid_until to now. redeemIn refuses from that second on, so the
// code stops working at once. Account-link codes are not matched and give false.
bool SqlSocialRepository::expireGiftCode(const std::string& code, UnixSeconds now) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  if (!exists(db->prepare("SELECT 1 FROM gift_codes WHERE code = ? AND kind = 'campaign'").bindAll(code)))
    return false;
  db->prepare("UPDATE gift_codes SET valid_until = ? WHERE code = ?").bindAll(now, code).run();
  transaction.commit();
  return true;
}

namespace {

// Checks the code and books the redemption inside the caller's transaction. Every refusal comes
// back as the same nullopt, without a reason, and is made before the first write. The payment is
// handed back to the caller; no balance is changed here.
std::optional<GiftPayment> redeemIn(Database& db, AccountId id, const std::string& rawCode, UnixSeconds now) {
  std::string code = normalisedCode(rawCode);
  if (code.empty()) return std::nullopt;
  auto& query = db.prepare(
      "SELECT kind, owner_account_id, balls, tricks, valid_from, valid_until, max_redemptions, redemptions "
      "FROM gift_codes WHERE code = ?");
  query.bindAll(code);
  if (!query.step()) return std::nullopt;
  std::string kind = query.text(0);
  auto owner = query.optionalInteger(1);
  GiftPayment payment{query.integer(2), query.integer(3)};
  auto validFrom = query.optionalInteger(4), validUntil = query.optionalInteger(5),
       maxRedemptions = query.optionalInteger(6);
  std::int64_t redemptions = query.integer(7);
  // The values have been copied out by now, so the statement can be released before others run on
  // this connection.
  query.reset();
  // A link gift pays only the account it was made for; a code without an owner would also compare
  // unequal and be refused.
  if (kind == "account_link" && owner != id) return std::nullopt;
  // The start is inclusive and the end exclusive: a code valid from 100 until 200 works at 100 and
  // at 199, but not at 200.
  if ((validFrom && now < *validFrom) || (validUntil && now >= *validUntil)) return std::nullopt;
  if (maxRedemptions && redemptions >= *maxRedemptions) return std::nullopt;

  auto& previous = db.prepare("SELECT state FROM gift_redemptions WHERE code = ? AND account_id = ?");
  previous.bindAll(code, id);
  std::optional<std::string> state;
  if (previous.step()) state = previous.text(0);
  previous.reset();
  // One account gets one payment per code, however many redemptions the code has left for others.
  if (state == "consumed") return std::nullopt;
  if (state)  // released once: this account may take it once more (and not release it again)
    db.prepare(
          "UPDATE gift_redemptions SET state = 'consumed', consumed_at = ? WHERE code = ? AND account_id = ?")
        .bindAll(now, code, id)
        .run();
  else
    db.prepare(
          "INSERT INTO gift_redemptions (code, account_id, state, consumed_at) VALUES (?, ?, 'consumed', ?)")
        .bindAll(code, id, now)
        .run();
  // Goes up on a second taking as well, because the release before it took one off; the count so
  // equals the redemptions now in force.
  db.prepare("UPDATE gift_codes SET redemptions = redemptions + 1 WHERE code = ?").bindAll(code).run();
  return payment;
}

}  // namespace

std::optional<GiftPayment> SqlSocialRepository::redeemGift(AccountId id, const std::string& rawCode,
                                                           UnixSeconds now, const WrongCodeLimit& wrong) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  if (wrongCodesFull(*db, wrong, now)) return std::nullopt;
  auto payment = redeemIn(*db, id, rawCode, now);
  // Any refusal by redeemIn counts as a wrong try, including an expired code or one already used.
  // A call refused by the limit itself returned earlier and adds nothing, so waiting out the
  // window is enough to get in again.
  if (!payment) noteWrongCode(*db, wrong, now);
  transaction.commit();
  return payment;
}

// Gives a redemption back within windowSeconds of the taking, for a payment that could not be
// used. False means there was nothing to release: never taken, taken too long ago, or released
// before.
bool SqlSocialRepository::releaseGift(AccountId id, const std::string& rawCode, UnixSeconds now,
                                      std::int64_t windowSeconds) {
  std::string code = normalisedCode(rawCode);
  auto db = owner_.lease();
  Transaction transaction(*db);
  // redeemIn leaves released_at in place when a released gift is taken again, so the NULL test
  // permits one release per account and code.
  auto& query = db->prepare(
      "SELECT 1 FROM gift_redemptions WHERE code = ? AND account_id = ? AND state = 'consumed' AND "
      "released_at IS "
      "NULL AND consumed_at >= ?");
  if (!exists(query.bindAll(code, id, now - windowSeconds))) return false;
  db->prepare(
        "UPDATE gift_redemptions SET state = 'released', released_at = ? WHERE code = ? AND account_id = ?")
      .bindAll(now, code, id)
      .run();
  // Returns the use to the code. For a link gift with a maximum of 1, the count drops from 1 to 0,
  // and without that its owner could not take it again.
  db->prepare("UPDATE gift_codes SET redemptions = redemptions - 1 WHERE code = ?").bindAll(code).run();
  transaction.commit();
  return true;
}

// Shows the account's link code and whether it is used up; after a release it reads as unused
// again. An account without such a code gets a default LinkGift.
LinkGift SqlSocialRepository::linkGift(AccountId id) {
  auto db = owner_.lease();
  auto& query = db->prepare(
      "SELECT code, EXISTS (SELECT 1 FROM gift_redemptions r WHERE r.code = g.code AND r.state = 'consumed') "
      "FROM "
      "gift_codes g WHERE kind = 'account_link' AND owner_account_id = ?");
  query.bindAll(id);
  LinkGift out;
  if (query.step()) out = LinkGift{query.text(0), query.integer(1) != 0};
  query.reset();
  return out;
}

void SqlSocialRepository::setLinkGiftPayment(const GiftPayment& payment) {
  auto db = owner_.lease();
  // Both amounts change in one transaction, so a sign-in cannot create a gift from one new and one
  // old value.
  Transaction transaction(*db);
  putSetting(*db, "link_gift_balls", payment.balls);
  putSetting(*db, "link_gift_tricks", payment.tricks);
  transaction.commit();
}

std::optional<BannerMetadata> SqlSocialRepository::bannerMetadata(const std::string& gameKey,
                                                                  std::int64_t layer) {
  auto db = owner_.lease();
  auto& query = db->prepare(
      "SELECT banner_on, image_url, image3d_url, link_url FROM banner_metadata WHERE game_key = ? AND layer "
      "= ?");
  query.bindAll(gameKey, layer);
  // No row means nothing was set for this game and layer, which differs from a stored banner that
  // is switched off.
  if (!query.step()) return std::nullopt;
  BannerMetadata out{query.integer(0) != 0, query.text(1), query.text(2), query.text(3)};
  query.reset();
  return out;
}

// Replaces the whole entry for the game key and layer, so the caller must pass every field,
// including those that should stay the same.
void SqlSocialRepository::setBannerMetadata(const std::string& gameKey, std::int64_t layer,
                                            const BannerMetadata& banner, UnixSeconds now) {
  auto db = owner_.lease();
  db->prepare(
        "INSERT INTO banner_metadata (game_key, layer, banner_on, image_url, image3d_url, link_url, "
        "updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game_key, layer) DO UPDATE SET banner_on = "
        "excluded.banner_on, "
        "image_url = excluded.image_url, image3d_url = excluded.image3d_url, link_url = excluded.link_url, "
        "updated_at = excluded.updated_at")
      .bindAll(gameKey, layer, std::int64_t{banner.bannerOn}, banner.imageUrl, banner.image3dUrl,
               banner.linkUrl, now)
      .run();
}

// Returns true to the call that sets the marker and false to later ones, so a caller can hang a
// one-time step on the result. The marker is committed before that step runs: if the step then
// fails, the next call still returns false.
bool SqlSocialRepository::markOnce(const std::string& name, UnixSeconds now) {
  auto db = owner_.lease();
  Transaction transaction(*db);
  if (exists(db->prepare("SELECT 1 FROM social_markers WHERE name = ?").bindAll(name))) return false;
  db->prepare("INSERT INTO social_markers (name, set_at) VALUES (?, ?)").bindAll(name, now).run();
  transaction.commit();
  return true;
}

// Only looks. A caller that must act once needs markOnce, as another process could set the marker
// between this answer and the action.
bool SqlSocialRepository::isMarked(const std::string& name) {
  auto db = owner_.lease();
  return exists(db->prepare("SELECT 1 FROM social_markers WHERE name = ?").bindAll(name));
}

}  // namespace vandrel::server
