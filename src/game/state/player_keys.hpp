#pragma once
// The one table of the stored keys: their names, value types, ranges and durability classes.
// keys.hpp makes a typed constant of every row (and adds the patterned families: "Row"+i,
// "Challeng"+i, the avatar keys); gamemanager builds its snapshot and accessors from the first
// table; the runner's --set and the start-up fuzzer take the type of a known key from all of them.
// Nothing outside the store names a key by its text (tests/game/state/key_names_test.cpp).
//
// Stored names and types never change: stored data and the server depend on them, misspellings
// included.
//
// The class says how soon a write must be on disk (platform/prefs_store.hpp):
//   Now:   progress and everything the game acts on after a restart (balls, levels, tags, claims,
//          purchases, rewards, limits, the account); on disk when the write returns.
//   Later: counters that only grow and state whose loss on a hard kill only rolls the game back
//          to its last commit, never more than 30 s old (the play time, the kicked-ball flag, the
//          miss and start counters); on disk with the next Now write, at pause and focus loss, at
//          quit, and within 30 s.

#include <cstdint>
#include <limits>
#include <string>

#include "game/state/stored_key.hpp"

namespace vandrel::game::ranges {

// More seasons than any build will hold; levels are ten to a season.
inline constexpr std::int32_t kSeasonLimit = 1000;
// Far above any count the game reaches, and far enough below the 32-bit limit that adding a
// count to a count cannot overflow.
inline constexpr std::int32_t kCountLimit = 1'000'000'000;
// Graphics quality choices: 0 = never chosen, otherwise level + 1 of the six quality levels.
inline constexpr std::int32_t kQualityChoices = 6;

// Flags and states that the game only compares: every value is taken as stored.
inline constexpr Range<std::int32_t> any{std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()};
// Balls, shoes, counters, ranks, tries.
inline constexpr Range<std::int32_t> count{0, kCountLimit};
// Levels passed in the main mode.
inline constexpr Range<std::int32_t> level{0, 10 * kSeasonLimit};
// The season count of the build ("MaxSeason"); 0 until the first start-up writes it.
inline constexpr Range<std::int32_t> seasons{0, kSeasonLimit};
// The season being played: 1 to "MaxSeason" (when known).
inline constexpr Range<std::int32_t> season{1, kSeasonLimit, "MaxSeason"};
// A map of a season.
inline constexpr Range<std::int32_t> map{0, 9};
// A ball skin; the play scene checks it against its skins.
inline constexpr Range<std::int32_t> skin{0, std::numeric_limits<std::int32_t>::max()};
// A medal grade.
inline constexpr Range<std::int32_t> grade{0, 3};
inline constexpr Range<std::int32_t> quality{0, kQualityChoices};
// Seconds of play time.
inline constexpr Range<float> seconds{0.0f, 1e9f};
// Challenge points.
inline constexpr Range<float> score{0.0f, 1e9f};
inline constexpr Range<std::string> none{};

}  // namespace vandrel::game::ranges

// The synchronised player state, in the declaration order of the snapshot.
//   P(type, field, "key", range, class): a plain key; gamemanager gets a generated accessor pair.
//   C(type, field, "key", range, class): a plain key whose gamemanager accessors are by hand.
//   T(type, field, "key", range, class): written only by the tag rule, with its tag.
//   D(type, field): a snapshot field made from other keys (the owned-avatar list), not a key.
#define VANDREL_PLAYER_STATE(P, C, T, D)                                     \
  P(text, Token, "Token", none, Now)                                         \
  P(text, display_name, "display_name", none, Now)                           \
  T(int32, BestLevel, "BestLevel", level, Now)                               \
  T(int32, Balls, "Balls", count, Now)                                       \
  P(int32, Ball, "Ball", skin, Now)                                          \
  C(int32, GoldenShoes, "GoldenShoes", count, Now)                           \
  P(int32, NewFriendRewardNum, "NewFriendRewardNum", count, Now)             \
  P(int32, Season, "Season", season, Now)                                    \
  P(int32, MaxSeason, "MaxSeason", seasons, Now)                             \
  P(int32, BonusDaily, "BonusDaily", any, Now)                               \
  P(int32, ZeroBall, "ZeroBall", count, Later)                               \
  P(int32, InstaPanel, "InstaPanel", any, Now)                               \
  P(int32, InstaClaim, "InstaClaim", any, Now)                               \
  P(int32, TlegramClaim, "TlegramClaim", any, Now)                           \
  P(int32, RatePanel, "RatePanel", any, Now)                                 \
  P(int32, MY_REWARD_KEY, "MY_REWARD_KEY", any, Now)                         \
  P(int32, RewardBalls, "RewardBalls", count, Now)                           \
  P(int32, Tutorial, "Tutorial", any, Now)                                   \
  P(int32, FirstStart, "FirstStart", count, Later)                           \
  P(int32, LoadLevelNumber, "LoadLevelNumber", map, Now)                     \
  P(int32, LostBall, "LostBall", any, Later)                                 \
  P(int32, SpecialBallNum, "SpecialBallNum", count, Now)                     \
  P(int32, SpecialBallMenuTut, "SpecialBallMenuTut", any, Now)               \
  P(int32, SpecialBallInGameTutorial, "SpecialBallInGameTutorial", any, Now) \
  P(int32, SpecialBall01, "SpecialBall01", any, Now)                         \
  P(int32, SpecialBall02, "SpecialBall02", any, Now)                         \
  P(int32, SpecialBall03, "SpecialBall03", any, Now)                         \
  P(int32, BestLevelBall, "BestLevelBall", level, Now)                       \
  P(int32, ZelvoMedal, "ZelvoMedal", count, Now)                             \
  P(int32, ZelvoMedalBtn, "ZelvoMedalBtn", any, Now)                         \
  P(int32, ZelvoMedalAch, "ZelvoMedalAch", count, Now)                       \
  P(int32, ZelvoMedalG, "ZelvoMedalG", grade, Now)                           \
  P(int32, BrantokMedal, "BrantokMedal", count, Now)                         \
  P(int32, BrantokMedalBtn, "BrantokMedalBtn", any, Now)                     \
  P(int32, BrantokMedalAch, "BrantokMedalAch", count, Now)                   \
  P(int32, BrantokMedalG, "BrantokMedalG", grade, Now)                       \
  P(int32, TrickyKick, "TrickyKick", count, Now)                             \
  P(int32, TrickyKickBtn, "TrickyKickBtn", any, Now)                         \
  P(int32, TrickyKickAch, "TrickyKickAch", count, Now)                       \
  P(int32, TrickyKickG, "TrickyKickG", grade, Now)                           \
  P(int32, GoalerRageMedal, "GoalerRageMedal", count, Now)                   \
  P(int32, GoalerRageMedalBtn, "GoalerRageMedalBtn", any, Now)               \
  P(int32, GoalerRageMedalAch, "GoalerRageMedalAch", count, Now)             \
  P(int32, GoalerRageMedalG, "GoalerRageMedalG", grade, Now)                 \
  P(int32, MedalRewardBtnClaimed, "MedalRewardBtnClaimed", any, Now)         \
  P(float, Timer, "Timer", seconds, Later)                                   \
  P(text, LastRewardTime, "LastRewardTime", none, Now)                       \
  P(int32, LastReward, "LastReward", any, Now)                               \
  P(int32, DebugTime, "DebugTime", any, Now)                                 \
  P(text, Gift, "Gift", none, Now)                                           \
  P(int32, MarketPlace, "MarketPlace", any, Now)                             \
  P(int32, GiftVersionDone, "GiftVersionDone", any, Now)                     \
  P(int32, BallNewItem, "BallNewItem", any, Now)                             \
  P(int32, NewItem, "NewItem", any, Now)                                     \
  P(int32, Audio, "Audio", any, Now)                                         \
  P(int32, MedalNewItem, "MedalNewItem", any, Now)                           \
  P(int32, SpecialBallBuy, "SpecialBallBuy", count, Now)                     \
  P(int32, TournamentFirstRun, "TournamentFirstRun", any, Now)               \
  P(int32, gift_counter, "gift_counter", count, Now)                         \
  P(int32, share_counter, "share_counter", count, Now)                       \
  P(int32, invate_friend_NewUser, "invate_friend_NewUser", any, Now)         \
  P(int32, TournamentGiftready, "TournamentGiftready", any, Now)             \
  C(text, ActiveAvatar, "AvatarName", none, Now)                             \
  P(int32, TournamentBestRank, "TournamentBestRank", count, Now)             \
  D(text, AvatarsStatus)                                                     \
  C(float, ChallengeCurrentScore, "ChallengeCurrentScore", score, Now)       \
  P(text, ChallegeEndTime, "ChallengeEndTime", none, Now)                    \
  P(int32, ChallengeGold, "Gold", any, Now)                                  \
  P(int32, ChallengeSilver, "Silver", any, Now)                              \
  P(int32, ChallengeBronz, "Bronz", any, Now)                                \
  P(int32, ChallengGoldRank, "GoldRankCount", count, Now)                    \
  P(int32, ChallengSilverRank, "SilverRankCount", count, Now)                \
  P(int32, ChallengBronzeRank, "BronzRankCount", count, Now)                 \
  P(int32, ShopNewTest, "ShopNewTest", any, Now)                             \
  P(int32, ProMap01Balls, "ProMap01Balls", count, Now)                       \
  P(int32, ProMap02Balls, "ProMap02Balls", count, Now)                       \
  P(int32, ProMap03Balls, "ProMap03Balls", count, Now)                       \
  P(int32, ProMap04Balls, "ProMap04Balls", count, Now)                       \
  P(int32, ProMap01lvl, "ProMap01lvl", count, Now)                           \
  P(int32, ProMap02lvl, "ProMap02lvl", count, Now)                           \
  P(int32, ProMap03lvl, "ProMap03lvl", count, Now)                           \
  P(int32, ProMap04lvl, "ProMap04lvl", count, Now)

// Keys outside the synchronised state, K(type, name, "key", range, class) and T(...) as above.
#define VANDREL_LOCAL_KEYS(K, T)                             \
  T(text, BallsTag, "encod1", none, Now)                     \
  T(text, BestLevelTag, "encod2", none, Now)                 \
  K(text, finish_timestamp, "finish_timestamp", none, Now)   \
  K(int32, RecordTryCount, "RecordTryCount", count, Now)     \
  K(int32, Graphic, "Graphic", quality, Now)                 \
  K(text, player_id, "player_id", none, Now)                 \
  K(text, country, "country", none, Now)                     \
  K(int32, BallChest, "BallChest", count, Now)               \
  K(int32, LossCountSkip, "LossCountSkip", count, Later)     \
  K(int32, last_bestlevel, "last_bestlevel", level, Now)     \
  K(text, NextR, "NextR", none, Now)                         \
  K(text, AbTest, "AbTest", none, Now)                       \
  K(int32, ShowAdsCount, "ShowAdsCount", count, Now)         \
  K(int32, Pro_PrevScene, "Pro_PrevScene", any, Now)         \
  K(text, Pro_PreviousScene, "Pro_PreviousScene", none, Now) \
  K(text, NewsId, "NewsId", none, Now)                       \
  K(text, LastNewsId, "LastNewsId", none, Now)               \
  K(text, newsTitle, "newsTitle", none, Now)                 \
  K(text, newsBody, "newsBody", none, Now)                   \
  K(text, LinkUrl, "LinkUrl", none, Now)                     \
  K(text, tournomentIsopen, "tournomentIsopen", none, Now)   \
  K(text, tempAvatarname, "tempAvatarname", none, Now)       \
  K(int32, RecBestScore, "RecBestScore", count, Now)         \
  K(int32, CupBestScore, "CupBestScore", count, Now)         \
  K(text, RecOneRank, "RecOneRank", none, Now)               \
  K(text, RecTwoRank, "RecTwoRank", none, Now)               \
  K(text, RecThreeRank, "RecThreeRank", none, Now)           \
  K(text, CupRecOneRank, "CupRecOneRank", none, Now)         \
  K(text, CupRecTwoRank, "CupRecTwoRank", none, Now)         \
  K(text, CupRecThreeRank, "CupRecThreeRank", none, Now)

// The account on the server and the server client's failure flags ("true" / "false").
#define VANDREL_ACCOUNT_KEYS(K)                                \
  K(text, id_in_server, "id_in_server", none, Now)             \
  K(text, invate_code, "invate_code", none, Now)               \
  K(text, sign_in_status, "sign_in_status", none, Now)         \
  K(text, gust_faild, "gust_faild", none, Now)                 \
  K(text, TakeGameData_faild, "TakeGameData_faild", none, Now) \
  K(text, SendGameData_faild, "SendGameData_faild", none, Now) \
  K(text, InviteCode_failed, "InviteCode_failed", none, Now)   \
  K(text, Register_process_not_complate, "Register_process_not_complate", none, Now)

// The challenge feed, the banner, the chance wheel and the competitions: what the server client and
// their panels keep. "Order" is the order number of the challenge the rows belong to;
// "bannerDontshow" hides the banner whose link is "finalBannerLink"; "LastChanceWheel" is the
// wheel's last spin; "PhoneNumber" is the verified number as typed (present once registered);
// "OpenLeaderboard" opens the cup scene on its leaderboard; the "_pending" flags are "true" while
// a claimed prize's consume waits for the server's answer (the prize was granted on the device).
#define VANDREL_FEED_KEYS(K)                                              \
  K(int32, Order, "Order", any, Now)                                      \
  K(int32, bannerDontshow, "bannerDontshow", any, Now)                    \
  K(text, finalBannerLink, "finalBannerLink", none, Now)                  \
  K(text, LastChanceWheel, "LastChanceWheel", none, Now)                  \
  K(text, PhoneNumber, "PhoneNumber", none, Now)                          \
  K(int32, OpenLeaderboard, "OpenLeaderboard", any, Now)                  \
  K(text, TourPrizeConsumePending, "TourPrizeConsume_pending", none, Now) \
  K(text, CupPrizeConsumePending, "CupPrizeConsume_pending", none, Now)

// Voice mode: 0 on the try entered from the free-ball panel, 1 after its first kick.
#define VANDREL_VOICE_KEYS(K) K(int32, TryCount, "TryCount", count, Now)

#define VANDREL_STORED_KEYS(K, T) \
  VANDREL_LOCAL_KEYS(K, T) VANDREL_ACCOUNT_KEYS(K) VANDREL_FEED_KEYS(K) VANDREL_VOICE_KEYS(K)
