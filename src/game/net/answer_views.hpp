#pragma once
// Where the server client shows its answers. The panels implement these views and the client
// finds them at the moment an answer arrives, on the canvas of the scene open then ("UICanvas",
// the main one or the record one), so an answer that comes after a scene change meets the new
// canvas's views, or none, and the client never includes a panel. Each finder answers nullptr
// when the scene has no such view; the call is then left out.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/competition_rows.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::game::net {

// The scenes whose record menu carries its own board panel.
inline constexpr std::string_view kTournamentScene = "RecordMap01";
inline constexpr std::string_view kCupScene = "RecordCup";

enum class Message { NoInternet, Maintenance, ConnectionProblem };

// The canvas's loading panel and its message card.
class ConnectionView {
 public:
  virtual ~ConnectionView() = default;
  virtual void showLoading() = 0;
  virtual void hideLoading() = 0;
  // The loading panel goes, the card shows with the message.
  virtual void showServerMessage(Message message) = 0;
};

// The progress choice "override_panel": the server's best level against the phone's.
class ProgressChoiceView {
 public:
  virtual ~ProgressChoiceView() = default;
  virtual void show(int serverBestLevel, int phoneBestLevel) = 0;
};

// The tournament panel of the canvas, shown or not.
class TournamentView {
 public:
  virtual ~TournamentView() = default;
  virtual void setTournamentOpen(bool open) = 0;
  virtual void SetBestLeaderboard() = 0;
  virtual void SetFriendLeaderboard() = 0;
  virtual void FinishUnixTimeStampToDateTime(std::int64_t unixTimeStamp) = 0;
  virtual void StartUnixTimeStampToDateTime(std::int64_t unixTimeStamp) = 0;
  // The player's own row: without a record (place and record 0, no prize), or with its place,
  // prize and avatar; `champion` shows the champion panel of that place.
  virtual void showNoOwnRow(const std::string& displayName) = 0;
  virtual void showOwnRow(const leaderbord& me, const prize& ownPrize, bool champion) = 0;
};

// The cup panel of the canvas, shown or not.
class CupView {
 public:
  virtual ~CupView() = default;
  virtual void verificationConfirmed() = 0;
  virtual void verificationError() = 0;
  virtual void SetLeaderBoard() = 0;
};

// A prize report after a tournament or a cup: it shows with the prize; an unplaced rank ("x")
// offers the doubling video instead of the place.
class PrizeReportView {
 public:
  virtual ~PrizeReportView() = default;
  virtual void showPrize(std::int32_t balls, std::int32_t tricks, const std::string& rank) = 0;
};

// The values of a public profile answer, as the texts the server sent.
struct ProfileFields {
  std::string Uusername, Displayname, BestLevel = "0", BestRank = "0", ActiveAvatar = "Default";
  std::string ZelvoMedal = "0", BrantokMedal = "0", TrickyKick = "0", GoalerRageMedal = "0";
  std::string ChallengeCurrentScore = "0", NumberOfFriends = "0";
  std::string ChallengeGold = "0", ChallengeSilver = "0", ChallengeBronze = "0";
  std::string TourGold = "0", TourSilver = "0", TourBronze = "0";
};

// The social panels of the canvas: the free-ball panel, the profile card with the friend list,
// another player's public profile and the gift-code answer cards.
class SocialView {
 public:
  virtual ~SocialView() = default;
  // ---- the free-ball panel
  // The server's clock for the free ball and the chance wheel; the panel opens.
  virtual void showFreeBallClock(std::int64_t unixSeconds) = 0;
  virtual void showLinkGift(const std::string& code, const std::string& usedByBoth) = 0;
  // ---- the profile card
  virtual void rebuildFriendRows() = 0;
  virtual void showInviteFailure(bool wrongCode) = 0;  // a wrong code, or one used before
  virtual void showFriendGiftReward(int balls) = 0;
  virtual void showNameAnswer(bool changed) = 0;
  // ---- another player's profile
  virtual bool showsPublicProfiles() const = 0;
  virtual void showPublicProfile(const ProfileFields& fields) = 0;
  // ---- gift codes
  virtual void showGiftCodeFailed() = 0;
  virtual void showGiftCodeReward(std::int64_t balls, std::int64_t tricks) = 0;
};

// The main canvas's ball counter, shown again after an answer changed "Balls".
class BallsCounterView {
 public:
  virtual ~BallsCounterView() = default;
  virtual void BallsCounterSet() = 0;
};

ConnectionView* connectionView(engine::World& world);
// The first "override_panel", shown or not.
ProgressChoiceView* progressChoiceView(engine::World& world);
TournamentView* tournamentView(engine::World& world);
CupView* cupView(engine::World& world);
// The reports named "tournamentGiftPanel" and "CupRewardReport", shown or not.
PrizeReportView* tournamentPrizeView(engine::World& world);
PrizeReportView* cupPrizeView(engine::World& world);
SocialView* socialView(engine::World& world);
BallsCounterView* ballsCounterView(engine::World& world);

}  // namespace vandrel::game::net
