/*
 * Stands in front of another Repository and presents the same interface, so a caller need not know
 * that its call may run more than once. The social calls take the same route, because social()
 * hands out this object and not the inner repository's social part. One private template carries
 * the repeat logic for calls that differ in arguments and result type. The wrapped repository is
 * the sole state kept here, so nothing is remembered from one call to the next.
 */
#pragma once
// Runs each repository call again when the database turned it away as a conflict with a
// concurrent caller (StorageConflict: nothing of it was written), a few times with a growing,
// jittered pause; a call still in conflict after that fails as StorageError (503, retry later).
// Each call is one transaction, so running it again is the same as running it later. A call whose
// connection was found lost before its first statement went out (StorageUnreached) runs once more.

#include <memory>

#include "server/store/repository.hpp"

namespace vandrel::server {

// SocialRepository is a private base, so outside code cannot convert this object to it and has to
// go through social(). Inside the class the conversion is allowed, which is what lets social()
// return *this.
class RetryingRepository final : public Repository, private SocialRepository {
 public:
  // Takes over ownership of the wrapped repository. It must not be null, since inner_ is
  // dereferenced without a check.
  explicit RetryingRepository(std::unique_ptr<Repository> inner) : inner_(std::move(inner)) {}

  // Returning inner_->social() would compile too, but those calls would then bypass the retries.
  // The reference is valid as long as this object lives.
  SocialRepository& social() override { return *this; }
  std::vector<PlayerSummary> players(AccountId afterId, int limit) override;
  std::optional<PlayerSummary> player(AccountId id) override;
  std::optional<AccountId> findAccount(const std::string& usernameOrInviteCode) override;
  int revokeTokens(AccountId id, UnixSeconds now) override;
  AccountId createGuest(const NewGuest& guest) override;
  std::optional<AccountId> accountForToken(const std::string& tokenHash, UnixSeconds now,
                                           std::int64_t lifetimeSeconds) override;
  bool revokeToken(const std::string& tokenHash, UnixSeconds now) override;
  std::optional<Account> account(AccountId id, std::optional<UnixSeconds> seenAt) override;
  void setDisplayName(AccountId id, const std::string& name) override;
  SaveOutcome saveProgress(AccountId id, const ProgressUpload& upload, const HistoryPolicy& policy) override;
  // Upload, policy and callback come by value, so the save does not depend on the caller's objects
  // still existing after this returns.
  void saveProgressLater(AccountId id, ProgressUpload upload, HistoryPolicy policy, SaveDone done) override;
  // Passed straight on without the repeat logic: the answer is the wrapped repository's, not this
  // class's.
  bool writesUploadsItself() const override { return inner_->writesUploadsItself(); }
  std::vector<HistoryEntry> progressHistory(AccountId id) override;
  // A conflicted attempt wrote nothing, so repeating it does not count the event twice.
  bool countEvent(const std::string& scope, const std::string& key, int limit, std::int64_t windowSeconds,
                  UnixSeconds now) override;
  int recentEvents(const std::string& scope, const std::string& key, std::int64_t windowSeconds,
                   UnixSeconds now) override;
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
  // The SQL implementation sets *id after its commit, so an attempt that failed has not touched it
  // and the same pointer can be passed again.
  std::optional<std::string> openCompetition(const NewCompetition& competition, std::int64_t* id) override;
  std::vector<Competition> competitions(std::optional<CompetitionKind> kind) override;
  std::vector<Prize> prizes(std::int64_t competitionId) override;
  std::optional<std::string> setPrizes(std::int64_t competitionId, const std::vector<Prize>& prizes) override;
  std::optional<std::string> setCaption(std::int64_t competitionId, const std::string& caption) override;
  std::optional<std::string> closeCompetition(std::int64_t competitionId, UnixSeconds now) override;
  // A conflicted attempt settles nothing, so its competitions are still due when the call is
  // repeated and the count returned is complete.
  int settleFinished(UnixSeconds now) override;
  std::vector<BoardRow> standings(std::int64_t competitionId, int limit) override;
  std::vector<HeldScore> heldScores(std::int64_t competitionId) override;
  std::optional<std::string> removeScore(std::int64_t competitionId, AccountId account) override;
  std::vector<OutboxMessage> smsOutbox(int latest) override;
  AccountId createSeedPlayer(const SeedPlayer& player) override;
  void seedScore(std::int64_t competitionId, AccountId account, double score, UnixSeconds reachedAt) override;

 private:
  // Private here yet callable through the SocialRepository reference from social(), because C++
  // checks access against the static type of the call.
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
  // The marker of a conflicted attempt was not stored, so the repeated call can still be the one
  // that sets it and returns true.
  bool markOnce(const std::string& name, UnixSeconds now) override;
  bool isMarked(const std::string& name) override;

  // Takes the call as a callable and returns exactly what it returns, void included, through
  // decltype(call()). The callable may be invoked several times, so it must not move its captured
  // arguments away on the first run. Only declared here: code that uses it needs the definition in
  // its own translation unit.
  template <typename Call>
  auto retrying(Call&& call) -> decltype(call());

  // Sole owner of the wrapped repository, which is destroyed together with this object.
  std::unique_ptr<Repository> inner_;
};

}  // namespace vandrel::server
