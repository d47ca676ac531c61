#pragma once
// The one table of the stored keys: their names, value types and ranges. keys.hpp makes a typed
// constant of every row (and adds the patterned families: "Row"+i, "Challeng"+i, the avatar keys);
// gamemanager builds its snapshot and accessors from the first table; the runner's --set takes
// the type of a known key from all of them.
//
// Stored names and types never change: stored data and the server depend on them, misspellings
// included.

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
//   P(type, field, "key", range): a plain key; gamemanager gets a generated accessor pair.
//   C(type, field, "key", range): a plain key whose gamemanager accessors are written by hand.
//   T(type, field, "key", range): written only by the tag rule, with its tag (integrity.hpp).
//   D(type, field): a snapshot field made from other keys (the owned-avatar list), not a key.
#define VANDREL_PLAYER_STATE(P, C, T, D)                                \
  P(text, Token, "Token", none)                                         \
  P(text, display_name, "display_name", none)                           \
  T(int32, BestLevel, "BestLevel", level)                               \
  T(int32, Balls, "Balls", count)                                       \
  P(int32, Ball, "Ball", skin)                                          \
  C(int32, GoldenShoes, "GoldenShoes", count)                           \
  P(int32, NewFriendRewardNum, "NewFriendRewardNum", count)             \
  P(int32, Season, "Season", season)                                    \
  P(int32, MaxSeason, "MaxSeason", seasons)                             \
  P(int32, BonusDaily, "BonusDaily", any)                               \
  P(int32, ZeroBall, "ZeroBall", count)                                 \
  P(int32, InstaPanel, "InstaPanel", any)                               \
  P(int32, InstaClaim, "InstaClaim", any)                               \
  P(int32, TlegramClaim, "TlegramClaim", any)                           \
  P(int32, RatePanel, "RatePanel", any)                                 \
  P(int32, MY_REWARD_KEY, "MY_REWARD_KEY", any)                         \
  P(int32, RewardBalls, "RewardBalls", count)                           \
  P(int32, Tutorial, "Tutorial", any)                                   \
  P(int32, FirstStart, "FirstStart", count)                             \
  P(int32, LoadLevelNumber, "LoadLevelNumber", map)                     \
  P(int32, LostBall, "LostBall", any)                                   \
  P(int32, SpecialBallNum, "SpecialBallNum", count)                     \
  P(int32, SpecialBallMenuTut, "SpecialBallMenuTut", any)               \
  P(int32, SpecialBallInGameTutorial, "SpecialBallInGameTutorial", any) \
  P(int32, SpecialBall01, "SpecialBall01", any)                         \
  P(int32, SpecialBall02, "SpecialBall02", any)                         \
  P(int32, SpecialBall03, "SpecialBall03", any)                         \
  P(int32, BestLevelBall, "BestLevelBall", level)                       \
  P(int32, ZelvoMedal, "ZelvoMedal", count)                             \
  P(int32, ZelvoMedalBtn, "ZelvoMedalBtn", any)                         \
  P(int32, ZelvoMedalAch, "ZelvoMedalAch", count)                       \
  P(int32, ZelvoMedalG, "ZelvoMedalG", grade)                           \
  P(int32, BrantokMedal, "BrantokMedal", count)                         \
  P(int32, BrantokMedalBtn, "BrantokMedalBtn", any)                     \
  P(int32, BrantokMedalAch, "BrantokMedalAch", count)                   \
  P(int32, BrantokMedalG, "BrantokMedalG", grade)                       \
  P(int32, TrickyKick, "TrickyKick", count)                             \
  P(int32, TrickyKickBtn, "TrickyKickBtn", any)                         \
  P(int32, TrickyKickAch, "TrickyKickAch", count)                       \
  P(int32, TrickyKickG, "TrickyKickG", grade)                           \
  P(int32, GoalerRageMedal, "GoalerRageMedal", count)                   \
  P(int32, GoalerRageMedalBtn, "GoalerRageMedalBtn", any)               \
  P(int32, GoalerRageMedalAch, "GoalerRageMedalAch", count)             \
  P(int32, GoalerRageMedalG, "GoalerRageMedalG", grade)                 \
  P(int32, MedalRewardBtnClaimed, "MedalRewardBtnClaimed", any)         \
  P(float, Timer, "Timer", seconds)                                     \
  P(text, LastRewardTime, "LastRewardTime", none)                       \
  P(int32, LastReward, "LastReward", any)                               \
  P(int32, DebugTime, "DebugTime", any)                                 \
  P(text, Gift, "Gift", none)                                           \
  P(int32, MarketPlace, "MarketPlace", any)                             \
  P(int32, GiftVersionDone, "GiftVersionDone", any)                     \
  P(int32, BallNewItem, "BallNewItem", any)                             \
  P(int32, NewItem, "NewItem", any)                                     \
  P(int32, Audio, "Audio", any)                                         \
  P(int32, MedalNewItem, "MedalNewItem", any)                           \
  P(int32, SpecialBallBuy, "SpecialBallBuy", count)                     \
  P(int32, TournamentFirstRun, "TournamentFirstRun", any)               \
  P(int32, gift_counter, "gift_counter", count)                         \
  P(int32, share_counter, "share_counter", count)                       \
  P(int32, invate_friend_NewUser, "invate_friend_NewUser", any)         \
  P(int32, TournamentGiftready, "TournamentGiftready", any)             \
  C(text, ActiveAvatar, "AvatarName", none)                             \
  P(int32, TournamentBestRank, "TournamentBestRank", count)             \
  D(text, AvatarsStatus)                                                \
  C(float, ChallengeCurrentScore, "ChallengeCurrentScore", score)       \
  P(text, ChallegeEndTime, "ChallengeEndTime", none)                    \
  P(int32, ChallengeGold, "Gold", any)                                  \
  P(int32, ChallengeSilver, "Silver", any)                              \
  P(int32, ChallengeBronz, "Bronz", any)                                \
  P(int32, ChallengGoldRank, "GoldRankCount", count)                    \
  P(int32, ChallengSilverRank, "SilverRankCount", count)                \
  P(int32, ChallengBronzeRank, "BronzRankCount", count)                 \
  P(int32, ShopNewTest, "ShopNewTest", any)                             \
  P(int32, ProMap01Balls, "ProMap01Balls", count)                       \
  P(int32, ProMap02Balls, "ProMap02Balls", count)                       \
  P(int32, ProMap03Balls, "ProMap03Balls", count)                       \
  P(int32, ProMap04Balls, "ProMap04Balls", count)                       \
  P(int32, ProMap01lvl, "ProMap01lvl", count)                           \
  P(int32, ProMap02lvl, "ProMap02lvl", count)                           \
  P(int32, ProMap03lvl, "ProMap03lvl", count)                           \
  P(int32, ProMap04lvl, "ProMap04lvl", count)

// Keys outside the synchronised state, K(type, name, "key", range) and T(...) as above.
#define VANDREL_LOCAL_KEYS(K, T)                        \
  T(text, BallsTag, "encod1", none)                     \
  T(text, BestLevelTag, "encod2", none)                 \
  K(text, finish_timestamp, "finish_timestamp", none)   \
  K(int32, RecordTryCount, "RecordTryCount", count)     \
  K(int32, Graphic, "Graphic", quality)                 \
  K(text, player_id, "player_id", none)                 \
  K(text, country, "country", none)                     \
  K(int32, BallChest, "BallChest", count)               \
  K(int32, LossCountSkip, "LossCountSkip", count)       \
  K(int32, last_bestlevel, "last_bestlevel", level)     \
  K(text, NextR, "NextR", none)                         \
  K(text, AbTest, "AbTest", none)                       \
  K(int32, ShowAdsCount, "ShowAdsCount", count)         \
  K(int32, Pro_PrevScene, "Pro_PrevScene", any)         \
  K(text, Pro_PreviousScene, "Pro_PreviousScene", none) \
  K(text, NewsId, "NewsId", none)                       \
  K(text, LastNewsId, "LastNewsId", none)               \
  K(text, newsTitle, "newsTitle", none)                 \
  K(text, newsBody, "newsBody", none)                   \
  K(text, LinkUrl, "LinkUrl", none)                     \
  K(text, tournomentIsopen, "tournomentIsopen", none)   \
  K(text, tempAvatarname, "tempAvatarname", none)       \
  K(int32, RecBestScore, "RecBestScore", count)         \
  K(int32, CupBestScore, "CupBestScore", count)         \
  K(text, RecOneRank, "RecOneRank", none)               \
  K(text, RecTwoRank, "RecTwoRank", none)               \
  K(text, RecThreeRank, "RecThreeRank", none)           \
  K(text, CupRecOneRank, "CupRecOneRank", none)         \
  K(text, CupRecTwoRank, "CupRecTwoRank", none)         \
  K(text, CupRecThreeRank, "CupRecThreeRank", none)

// The account on the server and the server client's failure flags ("true" / "false").
#define VANDREL_ACCOUNT_KEYS(K)                           \
  K(text, id_in_server, "id_in_server", none)             \
  K(text, invate_code, "invate_code", none)               \
  K(text, sign_in_status, "sign_in_status", none)         \
  K(text, gust_faild, "gust_faild", none)                 \
  K(text, TakeGameData_faild, "TakeGameData_faild", none) \
  K(text, SendGameData_faild, "SendGameData_faild", none) \
  K(text, InviteCode_failed, "InviteCode_failed", none)   \
  K(text, Register_process_not_complate, "Register_process_not_complate", none)

// Voice mode: 0 on the try entered from the free-ball panel, 1 after its first kick.
#define VANDREL_VOICE_KEYS(K) K(int32, TryCount, "TryCount", count)

#define VANDREL_STORED_KEYS(K, T) VANDREL_LOCAL_KEYS(K, T) VANDREL_ACCOUNT_KEYS(K) VANDREL_VOICE_KEYS(K)
