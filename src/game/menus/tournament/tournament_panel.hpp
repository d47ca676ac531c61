#pragma once
// The tournament panel: the countdown of the open tournament (or to the next one), the best
// players, the player's friends, the player's own row, the champion panel after a tournament and
// the button that enters it. It lives on the main canvas's "TournamentPanel"; the server client's
// tournament answers fill it (game/net/tournament_client.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "base/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/net/answer_views.hpp"
#include "game/net/competition_rows.hpp"

namespace vandrel::game {

class ConnectionPanel;
namespace net {
class NetHandler;
}

class UITournamentPanel : public Panel, public net::TournamentView {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Text = engine::Handle<engine::ui::TextLabel>;
  // The record scene whose record menu carries its own copy of the panel.
  static constexpr std::string_view kTournamentScene = net::kTournamentScene;

  // ---- fields, in declaration order
  engine::Handle<net::NetHandler> netHandler;
  base::LocalDateTime endtime, StartNextTournoment;
  ObjectRef ChampionPanel, Champion1, Champion2, Champion3;
  Text ChmpionPlayerName1, ChmpionPlayerName2, ChmpionPlayerName3, ChmpionPlayerId;
  bool tournomentisopen = false;
  ObjectRef tournomentstartTimer, tournomentOpen;
  ObjectRef MainMenuDefault;
  std::vector<ObjectRef> TabBt, TabPanel;
  ObjectRef FirstRunPanel, LeaderBoard, DeactivePanel, PlayerProfilePanel, CurrentTimerPanel;
  engine::Template ElementPrefab;
  engine::Handle<engine::ui::ScrollList> BestList, FriendList;
  float distance = 96.0f;
  ObjectRef friendlistempty;
  Text MyRank, MyName, MyRecord, MyBallReward, MyShegerdReward;
  ObjectRef MyDefultAvatar, MyActiveAvatar;
  Text day, hour, min, sec;
  Text Sday, Shour, Smin, Ssec;
  // Each countdown's caption, and the text that takes its place once the countdown has run out
  // (its four cells then read zero).
  ObjectRef OpenCaption, StartCaption, OpenOver, StartOver;
  // "ورود به مسابقه": shown only while there is a tournament to enter.
  ObjectRef StartRecordBtn;
  std::string sceneName;
  engine::Handle<MenuPages> stack;             // main canvas: the menu's layers
  engine::Handle<ConnectionPanel> connection;  // the canvas's loading and no-internet panels

  void onStart() override;
  void onUpdate() override;
  void onBack() override { BackBtn(); }

  // ---- buttons
  void FirstRunBtn();
  void DeactiveBtn();
  void PlayerProfilePanelBtn();
  void SwitchPanel(int CurrentPanel);
  void SwitchTab(int CurrentTab);
  void StartRecord();
  void BackbtnChamiponPanel();
  void BackBtn();

  // ---- called by the server client's answers
  void setTournamentOpen(bool open) override { tournomentisopen = open; }
  void SetBestLeaderboard() override;
  void SetFriendLeaderboard() override;
  void ChampionPanels(const std::string& rank);
  void FinishUnixTimeStampToDateTime(std::int64_t unixTimeStamp) override;
  void StartUnixTimeStampToDateTime(std::int64_t unixTimeStamp) override;
  void showNoOwnRow(const std::string& displayName) override;
  void showOwnRow(const net::leaderbord& me, const net::prize& ownPrize, bool champion) override;
  // The own row's prize texts.
  void showOwnPrize(const net::prize& p);

  // The countdown texts of a span: days, hours, minutes, seconds without leading zeros, or "00"
  // in all four once it has run out.
  static std::vector<std::string> countdownTexts(base::TimeSpan left);

 private:
  net::NetHandler* client() const;
  void fillList(engine::ui::ScrollList* list, const std::vector<net::leaderbord>& rows);
  base::LocalDateTime nowLocal() const;
  bool onRecordMenu() const { return sceneName == kTournamentScene; }
};

// The tournament panel of the canvas of the active scene, shown or not; nullptr without one.
UITournamentPanel* currentTournamentPanel(engine::World& world);

}  // namespace vandrel::game
