#pragma once
// What the server keeps for sign-in, friends, public profiles, friend gifts, news, challenge
// periods, gift codes and the banner metadata. Part of the repository (Repository::social()):
// every call is one transaction and throws StorageError when the data cannot be reached.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vandrel::server {

using AccountId = std::int64_t;
using UnixSeconds = std::int64_t;

// --- sign-in ---------------------------------------------------------------------------------

struct SignInRequest {
  std::optional<AccountId> caller;  // the bearer's account, when the bearer was valid
  std::string provider;             // "google"
  std::string subject;              // the ID token's "sub"
  std::string email;
  std::string tokenHash;  // SHA-256 of the new bearer handed out by this sign-in
  std::string createdFrom;
  UnixSeconds now = 0;
  std::function<std::string()> nextInviteCode;  // for an account made from scratch
  std::function<std::string()> nextGiftCode;    // for the account-link gift
  std::optional<UnixSeconds> tokenExpiresAt;    // none: the token never lapses
};

struct SignInResult {
  AccountId account = 0;
  // False only when the subject already had an account holding a progress document.
  bool firstTime = true;
  bool linkedCaller = false;  // the calling guest became the linked account
};

// --- friends and profiles --------------------------------------------------------------------

struct FriendRow {
  AccountId id = 0;
  std::string username;
  std::optional<std::string> displayName;
  std::int64_t bestLevel = 0;  // clamped to 0..32767
  std::int64_t giftBalls = 0;
  bool giftReceived = false;
  std::string avatar;  // "Default" when the friend never uploaded one
};

struct FriendPolicy {
  std::int64_t giftBalls = 10;           // what each side of a new friendship may take once
  int giftedFriendshipsPerAccount = 10;  // beyond that many gifted friendships the gift is 0
  int maxFriends = 200;
  int addsPerDay = 20;
};

enum class AddFriendOutcome {
  added,
  reactivated,
  unknownCode,
  ownCode,
  alreadyFriends,
  limitReached,
  tooManyWrongCodes
};

// Wrong codes (gift codes, invite codes) counted per key (an account, an address) in a sliding
// window; once a key has its limit in the window every code is refused unlooked (limit 0: none).
struct WrongCodeLimit {
  std::string scope;
  std::vector<std::pair<std::string, int>> keys;  // key, limit
  std::int64_t windowSeconds = 3600;
};

struct PublicProfile {
  std::string username;
  std::optional<std::string> displayName;
  std::int64_t bestLevel = 0;
  std::int64_t medalZelvo = 0, medalBrantok = 0, medalTricky = 0, medalGoalerRage = 0;
  double challengeScore = 0;
  std::int64_t challengeGold = 0, challengeSilver = 0, challengeBronze = 0;
  std::int64_t friends = 0;
  std::string activeAvatar = "Default";
  // Finished tournaments at places 1, 2, 3 and the best final place (0: none).
  std::int64_t tourGold = 0, tourSilver = 0, tourBronze = 0, tourBest = 0;
};

// --- news, challenges, gift codes, banner ----------------------------------------------------

struct NewsItem {
  std::int64_t id = 0;  // given by the store
  std::string title, body, link;
  UnixSeconds publishedAt = 0;
};

// What an operator sees of a news item or a gift code.
struct NewsListing {
  std::int64_t id = 0;
  std::string title;
  UnixSeconds publishedAt = 0;
  bool hidden = false;
};

struct ChallengePeriod {
  std::int64_t id = 0;     // given by the store
  std::int64_t order = 0;  // 0 when adding: one above the highest so far
  UnixSeconds startAt = 0, finishAt = 0;
  std::int64_t maxScore = 1;
  std::int64_t pointsEasy = 0, pointsMedium = 0, pointsHard = 0;
  std::int64_t goldBalls = 0, goldTricks = 0, silverBalls = 0, silverTricks = 0, bronzeBalls = 0,
               bronzeTricks = 0;
};

struct GiftCode {
  std::string code;  // normalised (trimmed, upper case)
  std::int64_t balls = 0, tricks = 0;
  std::optional<UnixSeconds> validFrom, validUntil;
  std::optional<std::int64_t> maxRedemptions;  // nothing: any number of accounts, once each
};

struct GiftCodeListing {
  GiftCode code;
  std::string kind;  // campaign | account_link
  std::int64_t redemptions = 0;
};

struct GiftPayment {
  std::int64_t balls = 0, tricks = 0;
};

struct LinkGift {
  std::string code;  // "" for an account that never signed in
  bool redeemed = false;
};

struct BannerMetadata {
  bool bannerOn = false;
  std::string imageUrl, image3dUrl, linkUrl;
};

class SocialRepository {
 public:
  virtual ~SocialRepository() = default;

  virtual SignInResult signIn(const SignInRequest& request) = 0;
  // True when `tokenHash` came from a sign-in to an existing account within `holdSeconds` and
  // `bestLevel` is below the stored document's: that upload is the guest's stale snapshot.
  virtual bool holdsBackLoweringUpload(const std::string& tokenHash, std::int64_t bestLevel, UnixSeconds now,
                                       std::int64_t holdSeconds) = 0;

  // Active friendships, oldest first.
  virtual std::vector<FriendRow> friends(AccountId id) = 0;
  virtual AddFriendOutcome addFriend(AccountId id, const std::string& inviteCode, const FriendPolicy& policy,
                                     UnixSeconds now, const WrongCodeLimit& wrong) = 0;
  // Ends the friendship on both sides, keeping its gift flags; nothing when there is none.
  virtual void removeFriend(AccountId id, AccountId friendId, UnixSeconds now) = 0;
  // Marks the gifts of these friends as taken by `id`; flags never go back to false.
  virtual void markFriendGiftsReceived(AccountId id, const std::vector<AccountId>& from, UnixSeconds now) = 0;
  virtual std::optional<PublicProfile> publicProfile(AccountId id) = 0;

  // Published items, newest last, at most `limit`.
  virtual std::vector<NewsItem> news(UnixSeconds now, int limit) = 0;
  virtual std::int64_t postNews(const NewsItem& item) = 0;
  // Every item, hidden and future ones too, newest first.
  virtual std::vector<NewsListing> allNews(int limit) = 0;
  // False when there is no such item.
  virtual bool setNewsHidden(std::int64_t id, bool hidden) = 0;
  // The running period, else the last finished one.
  virtual std::optional<ChallengePeriod> currentChallenge(UnixSeconds now) = 0;
  // The refusal's reason (an overlap, an order not above the last one), or the stored period.
  virtual std::variant<ChallengePeriod, std::string> addChallenge(const ChallengePeriod& period) = 0;

  // False when the code exists already.
  virtual bool createGiftCode(const GiftCode& code, UnixSeconds now) = 0;
  // Campaign codes, newest first (account-link codes are one per account: counted, not listed).
  virtual std::vector<GiftCodeListing> giftCodes(int limit) = 0;
  // Ends the code's validity now; false when there is no such campaign code.
  virtual bool expireGiftCode(const std::string& code, UnixSeconds now) = 0;
  // The payment, or nothing when the code cannot be redeemed by this account now.
  virtual std::optional<GiftPayment> redeemGift(AccountId id, const std::string& code, UnixSeconds now,
                                                const WrongCodeLimit& wrong) = 0;
  // Gives back this account's own redemption made within `windowSeconds`, once per account and code.
  virtual bool releaseGift(AccountId id, const std::string& code, UnixSeconds now,
                           std::int64_t windowSeconds) = 0;
  virtual LinkGift linkGift(AccountId id) = 0;
  // What the account-link gift created at each first sign-in pays.
  virtual void setLinkGiftPayment(const GiftPayment& payment) = 0;

  virtual std::optional<BannerMetadata> bannerMetadata(const std::string& gameKey, std::int64_t layer) = 0;
  virtual void setBannerMetadata(const std::string& gameKey, std::int64_t layer, const BannerMetadata& banner,
                                 UnixSeconds now) = 0;

  // One-time markers (the first-start seed): true for the call that set it.
  virtual bool markOnce(const std::string& name, UnixSeconds now) = 0;
  virtual bool isMarked(const std::string& name) = 0;
};

}  // namespace vandrel::server
