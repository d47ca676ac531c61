/*
 * Passes repository calls on to the store behind `inner_` and runs a call again when that store
 * reports a failure that left nothing written. Nearly every method wraps one inner call in a
 * lambda and hands it to `retrying`, which returns the first result or throws. Conflicts are
 * repeated after a random pause that grows with the attempt; a connection found lost is replaced
 * once without a pause; other storage errors go straight to the caller. Uploads answered later
 * take their own path, because their outcome arrives through a callback. The waiting happens on
 * the calling thread, and the retry and error totals go to the shared store counters.
 */
#include "server/store/retrying_repository.hpp"

#include <chrono>
#include <random>
#include <thread>

#include "server/store/pg_database.hpp"
#include "server/store/store_counters.hpp"

namespace vandrel::server {
namespace {

// A conflict on the twelfth attempt is final, so a call that meets nothing but conflicts sleeps
// eleven times. The pauses are at most 4 + 8 + 16 + 32 + 64 + 128 + 5 × 256 = 1532 ms together, on
// top of the time the attempts take.
constexpr int kAttempts = 12;

// Takes the number of the attempt that just failed. The pause is random because callers that
// collided and then slept equally long would meet again.
void pauseBefore(int attempt) {
  // One generator per thread: its state needs no lock, and each thread seeds its own, so that
  // threads don't draw the same series of pauses.
  thread_local std::minstd_rand random{std::random_device{}()};
  // Doubles with each attempt: 4 after the first, 8 after the second, 256 from the seventh on. The
  // cap also keeps the shift small however high `attempt` goes.
  int ceiling = 2 << std::min(attempt, 7);  // up to ~256 ms
  // The remainder runs from 0 to ceiling - 1, so the sleep is 1 to `ceiling` ms and never zero: 1
  // to 4 ms after the first attempt.
  std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % ceiling)));
}

}  // namespace

// Runs `call` until it returns or fails for good. `call` may run several times, so it must not
// move from what it captures, and it should hold a single inner call: each of those is its own
// transaction, and with two in one lambda a conflict in the second would repeat the first after
// its commit. The handlers for the two derived exceptions must stand before the one for
// StorageError, which would otherwise catch them too. `decltype(call())` lets the same template
// serve void calls.
template <typename Call>
auto RetryingRepository::retrying(Call&& call) -> decltype(call()) {
  // Lives as long as this one call, so each repository call has its own single reconnection.
  bool reconnected = false;
  for (int attempt = 1;; ++attempt) {
    try {
      return call();
    } catch (const StorageUnreached&) {
      // Its connection was found lost before anything went out: once more on a new one.
      if (reconnected) throw;
      // No pause here: a lost connection is no collision with another caller, so there is nobody
      // to step aside for.
      reconnected = true;
    } catch (const StorageConflict& conflict) {
      if (attempt == kAttempts) {
        ++storeCounters().errors;
        // Turns the conflict into a plain StorageError, so that code above doesn't take it for
        // something to repeat at once. An exception thrown in a handler is not caught by the
        // handlers beside it, so this failure is counted once.
        throw StorageError(std::string("still in conflict: ") + conflict.what());
      }
      // Counts repeats after a conflict only; the repeat on a new connection is not included.
      ++storeCounters().retries;
      pauseBefore(attempt);
    } catch (const StorageError&) {
      // Not repeated, because a plain StorageError doesn't promise that nothing was written: after
      // a time-out the change may have been committed, and a second run could apply it twice.
      ++storeCounters().errors;
      throw;
    }
  }
}

// Calls that only read are wrapped too: under SERIALIZABLE a reading transaction can also fail
// with 40001. Capturing by reference works throughout because `retrying` finishes before the
// method returns.
std::vector<PlayerSummary> RetryingRepository::players(AccountId afterId, int limit) {
  return retrying([&] { return inner_->players(afterId, limit); });
}

std::optional<PlayerSummary> RetryingRepository::player(AccountId id) {
  return retrying([&] { return inner_->player(id); });
}

std::optional<AccountId> RetryingRepository::findAccount(const std::string& usernameOrInviteCode) {
  return retrying([&] { return inner_->findAccount(usernameOrInviteCode); });
}

// The number comes from the attempt that went through. A conflicted attempt revoked nothing, so
// the tokens it had found are still live and are counted by the next.
int RetryingRepository::revokeTokens(AccountId id, UnixSeconds now) {
  return retrying([&] { return inner_->revokeTokens(id, now); });
}

// `guest.nextInviteCode` may be called again in a later attempt, so it must be able to supply
// candidates beyond those of one run.
AccountId RetryingRepository::createGuest(const NewGuest& guest) {
  return retrying([&] { return (*inner_).createGuest(guest); });
}

// `now` is the caller's and stays the same in every attempt, so pauses don't shift the expiry:
// with a lifetime of 3600 it is reckoned from the original time even after several conflicts.
std::optional<AccountId> RetryingRepository::accountForToken(const std::string& tokenHash, UnixSeconds now,
                                                             std::int64_t lifetimeSeconds) {
  return retrying([&] { return (*inner_).accountForToken(tokenHash, now, lifetimeSeconds); });
}

bool RetryingRepository::revokeToken(const std::string& tokenHash, UnixSeconds now) {
  return retrying([&] { return (*inner_).revokeToken(tokenHash, now); });
}

std::optional<Account> RetryingRepository::account(AccountId id, std::optional<UnixSeconds> seenAt) {
  return retrying([&] { return (*inner_).account(id, seenAt); });
}

void RetryingRepository::setDisplayName(AccountId id, const std::string& name) {
  return retrying([&] { return (*inner_).setDisplayName(id, name); });
}

// `upload.stepCheck` runs inside the save and so possibly once per attempt, each time against the
// document stored by then. It should have no effects that add up.
SaveOutcome RetryingRepository::saveProgress(AccountId id, const ProgressUpload& upload,
                                             const HistoryPolicy& policy) {
  return retrying([&] { return (*inner_).saveProgress(id, upload, policy); });
}

// A store with a writer of its own (SQLite's batches) has no conflicts to run again: the upload goes
// to its writer. Otherwise it is saveProgress here, with its retries.
void RetryingRepository::saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy,
                                           SaveDone done) {
  // The inner writer reports through `done`, so `retrying` would see no exception to act on. The
  // other branch names the base version on purpose: it calls the virtual saveProgress, which lands
  // in the override above with its retries, and then calls `done` on this thread before returning.
  // Going to the inner store's version there would turn the first conflict into a failure text.
  if (inner_->writesUploadsItself())
    inner_->saveProgressLater(id, std::move(upload), policy, std::move(done));
  else
    Repository::saveProgressLater(id, std::move(upload), policy, std::move(done));
}

std::vector<HistoryEntry> RetryingRepository::progressHistory(AccountId id) {
  return retrying([&] { return (*inner_).progressHistory(id); });
}

// The limit is judged afresh in each attempt. With a limit of 3 and two events in the window, two
// callers may both try to add the third; the one that conflicts runs again, finds three and gets
// false.
bool RetryingRepository::countEvent(const std::string& scope, const std::string& key, int limit,
                                    std::int64_t windowSeconds, UnixSeconds now) {
  return retrying([&] { return (*inner_).countEvent(scope, key, limit, windowSeconds, now); });
}

int RetryingRepository::recentEvents(const std::string& scope, const std::string& key,
                                     std::int64_t windowSeconds, UnixSeconds now) {
  return retrying([&] { return (*inner_).recentEvents(scope, key, windowSeconds, now); });
}

std::optional<Competition> RetryingRepository::runningCompetition(CompetitionKind kind, UnixSeconds now) {
  return retrying([&] { return (*inner_).runningCompetition(kind, now); });
}

std::optional<Competition> RetryingRepository::nextCompetition(CompetitionKind kind, UnixSeconds now) {
  return retrying([&] { return (*inner_).nextCompetition(kind, now); });
}

Board RetryingRepository::board(CompetitionKind kind, std::optional<AccountId> viewer, UnixSeconds now,
                                int topRows) {
  return retrying([&] { return (*inner_).board(kind, viewer, now, topRows); });
}

std::vector<BoardRow> RetryingRepository::friendsOnBoard(CompetitionKind kind, AccountId viewer,
                                                         UnixSeconds now) {
  return retrying([&] { return (*inner_).friendsOnBoard(kind, viewer, now); });
}

ScoreOutcome RetryingRepository::submitScore(const ScoreSubmission& submission) {
  return retrying([&] { return (*inner_).submitScore(submission); });
}

std::optional<PrizeReport> RetryingRepository::reportPrize(CompetitionKind kind, AccountId account,
                                                           UnixSeconds now, std::int64_t expirySeconds) {
  return retrying([&] { return (*inner_).reportPrize(kind, account, now, expirySeconds); });
}

bool RetryingRepository::consumePrize(CompetitionKind kind, AccountId account, UnixSeconds now,
                                      std::int64_t expirySeconds) {
  return retrying([&] { return (*inner_).consumePrize(kind, account, now, expirySeconds); });
}

bool RetryingRepository::hasVerifiedPhone(AccountId account) {
  return retrying([&] { return (*inner_).hasVerifiedPhone(account); });
}

std::optional<std::int64_t> RetryingRepository::bestFinalRank(CompetitionKind kind, AccountId account,
                                                              UnixSeconds now) {
  return retrying([&] { return (*inner_).bestFinalRank(kind, account, now); });
}

PhoneRequestOutcome RetryingRepository::requestPhoneCode(const PhoneCodeRequest& request) {
  return retrying([&] { return (*inner_).requestPhoneCode(request); });
}

PhoneVerifyOutcome RetryingRepository::verifyPhoneCode(AccountId account, const std::string& codeHash,
                                                       UnixSeconds now, int maxWrongTries) {
  return retrying([&] { return (*inner_).verifyPhoneCode(account, codeHash, now, maxWrongTries); });
}

// `id` is handed to each attempt, so read it only after a normal return, not after an exception. A
// returned text ends the loop like any other result; only exceptions lead to another attempt.
std::optional<std::string> RetryingRepository::openCompetition(const NewCompetition& competition,
                                                               std::int64_t* id) {
  return retrying([&] { return (*inner_).openCompetition(competition, id); });
}

std::vector<Competition> RetryingRepository::competitions(std::optional<CompetitionKind> kind) {
  return retrying([&] { return (*inner_).competitions(kind); });
}

std::vector<Prize> RetryingRepository::prizes(std::int64_t competitionId) {
  return retrying([&] { return (*inner_).prizes(competitionId); });
}

std::optional<std::string> RetryingRepository::setPrizes(std::int64_t competitionId,
                                                         const std::vector<Prize>& prizes) {
  return retrying([&] { return (*inner_).setPrizes(competitionId, prizes); });
}

std::optional<std::string> RetryingRepository::setCaption(std::int64_t competitionId,
                                                          const std::string& caption) {
  return retrying([&] { return (*inner_).setCaption(competitionId, caption); });
}

std::optional<std::string> RetryingRepository::closeCompetition(std::int64_t competitionId, UnixSeconds now) {
  return retrying([&] { return (*inner_).closeCompetition(competitionId, now); });
}

// The result is that of the last attempt alone, not a sum over attempts.
int RetryingRepository::settleFinished(UnixSeconds now) {
  return retrying([&] { return (*inner_).settleFinished(now); });
}

std::vector<HeldScore> RetryingRepository::heldScores(std::int64_t competitionId) {
  return retrying([&] { return (*inner_).heldScores(competitionId); });
}

std::vector<BoardRow> RetryingRepository::standings(std::int64_t competitionId, int limit) {
  return retrying([&] { return (*inner_).standings(competitionId, limit); });
}

std::optional<std::string> RetryingRepository::removeScore(std::int64_t competitionId, AccountId account) {
  return retrying([&] { return (*inner_).removeScore(competitionId, account); });
}

std::vector<OutboxMessage> RetryingRepository::smsOutbox(int latest) {
  return retrying([&] { return (*inner_).smsOutbox(latest); });
}

AccountId RetryingRepository::createSeedPlayer(const SeedPlayer& player) {
  return retrying([&] { return (*inner_).createSeedPlayer(player); });
}

void RetryingRepository::seedScore(std::int64_t competitionId, AccountId account, double score,
                                   UnixSeconds reachedAt) {
  return retrying([&] { return (*inner_).seedScore(competitionId, account, score, reachedAt); });
}

// From here on the calls go to the inner store's social part. It is fetched inside the lambda, so
// each attempt asks for it anew and a storage error while fetching it is handled like one from the
// call itself.
SignInResult RetryingRepository::signIn(const SignInRequest& request) {
  return retrying([&] { return inner_->social().signIn(request); });
}

bool RetryingRepository::holdsBackLoweringUpload(const std::string& tokenHash, std::int64_t bestLevel,
                                                 UnixSeconds now, std::int64_t holdSeconds) {
  return retrying(
      [&] { return inner_->social().holdsBackLoweringUpload(tokenHash, bestLevel, now, holdSeconds); });
}

std::vector<FriendRow> RetryingRepository::friends(AccountId id) {
  return retrying([&] { return inner_->social().friends(id); });
}

AddFriendOutcome RetryingRepository::addFriend(AccountId id, const std::string& inviteCode,
                                               const FriendPolicy& policy, UnixSeconds now,
                                               const WrongCodeLimit& wrong) {
  return retrying([&] { return inner_->social().addFriend(id, inviteCode, policy, now, wrong); });
}

void RetryingRepository::removeFriend(AccountId id, AccountId friendId, UnixSeconds now) {
  return retrying([&] { return inner_->social().removeFriend(id, friendId, now); });
}

void RetryingRepository::markFriendGiftsReceived(AccountId id, const std::vector<AccountId>& from,
                                                 UnixSeconds now) {
  return retrying([&] { return inner_->social().markFriendGiftsReceived(id, from, now); });
}

std::optional<PublicProfile> RetryingRepository::publicProfile(AccountId id) {
  return retrying([&] { return inner_->social().publicProfile(id); });
}

std::vector<NewsItem> RetryingRepository::news(UnixSeconds now, int limit) {
  return retrying([&] { return inner_->social().news(now, limit); });
}

std::int64_t RetryingRepository::postNews(const NewsItem& item) {
  return retrying([&] { return inner_->social().postNews(item); });
}

std::vector<NewsListing> RetryingRepository::allNews(int limit) {
  return retrying([&] { return inner_->social().allNews(limit); });
}

bool RetryingRepository::setNewsHidden(std::int64_t id, bool hidden) {
  return retrying([&] { return inner_->social().setNewsHidden(id, hidden); });
}

std::vector<GiftCodeListing> RetryingRepository::giftCodes(int limit) {
  return retrying([&] { return inner_->social().giftCodes(limit); });
}

bool RetryingRepository::expireGiftCode(const std::string& code, UnixSeconds now) {
  return retrying([&] { return inner_->social().expireGiftCode(code, now); });
}

std::optional<ChallengePeriod> RetryingRepository::currentChallenge(UnixSeconds now) {
  return retrying([&] { return inner_->social().currentChallenge(now); });
}

std::variant<ChallengePeriod, std::string> RetryingRepository::addChallenge(const ChallengePeriod& period) {
  return retrying([&] { return inner_->social().addChallenge(period); });
}

bool RetryingRepository::createGiftCode(const GiftCode& code, UnixSeconds now) {
  return retrying([&] { return inner_->social().createGiftCode(code, now); });
}

// Repeating is sound for a payment only because a conflict means that nothing was written: the
// code is not yet used up by the attempt that failed.
std::optional<GiftPayment> RetryingRepository::redeemGift(AccountId id, const std::string& code,
                                                          UnixSeconds now, const WrongCodeLimit& wrong) {
  return retrying([&] { return inner_->social().redeemGift(id, code, now, wrong); });
}

bool RetryingRepository::releaseGift(AccountId id, const std::string& code, UnixSeconds now,
                                     std::int64_t windowSeconds) {
  return retrying([&] { return inner_->social().releaseGift(id, code, now, windowSeconds); });
}

LinkGift RetryingRepository::linkGift(AccountId id) {
  return retrying([&] { return inner_->social().linkGift(id); });
}

void RetryingRepository::setLinkGiftPayment(const GiftPayment& payment) {
  return retrying([&] { return inner_->social().setLinkGiftPayment(payment); });
}

std::optional<BannerMetadata> RetryingRepository::bannerMetadata(const std::string& gameKey,
                                                                 std::int64_t layer) {
  return retrying([&] { return inner_->social().bannerMetadata(gameKey, layer); });
}

void RetryingRepository::setBannerMetadata(const std::string& gameKey, std::int64_t layer,
                                           const BannerMetadata& banner, UnixSeconds now) {
  return retrying([&] { return inner_->social().setBannerMetadata(gameKey, layer, banner, now); });
}

// A conflicted attempt leaves no mark, so the next one can't be turned away by its own
// predecessor. After a plain StorageError that is not certain, and the mark may be there.
bool RetryingRepository::markOnce(const std::string& name, UnixSeconds now) {
  return retrying([&] { return inner_->social().markOnce(name, now); });
}

bool RetryingRepository::isMarked(const std::string& name) {
  return retrying([&] { return inner_->social().isMarked(name); });
}

}  // namespace vandrel::server
