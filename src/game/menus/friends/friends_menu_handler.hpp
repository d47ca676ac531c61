#pragma once
// The simpler friends panel: the player's own row and the friends' rows ordered by level (the
// highest first, equal levels in list order), and the new-friend reward, paid at most ten times.

#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

// One row of the panel.
class PlayerFriendPrefabHandler : public engine::Component {
 public:
  std::string DisplayName;
  int Level = 0, Id = 0;
  engine::Handle<engine::ui::TextLabel> DisplayNameText, LevelText;
  void onEnable() override;
};

class FriendsMenuHandler : public Panel {
 public:
  using ObjectRef = engine::Handle<engine::Object>;

  static constexpr int kRowStep = 80, kTopOffset = 150, kMostRewards = 10;

  engine::Handle<MenuPages> stack;
  ObjectRef BasicFriendsPanel, MainFriendsPanel, SetDisplayName, Frame, FriendProfilePanel, NewFriendPanel;
  engine::Template PlayerFriendObject;
  engine::Handle<engine::ui::TextLabel> FriendName, FrienLevel, RewardBallText;
  int NewFriendRewardBall = 10;
  std::string currentFriendName;
  int currentFriendLevel = 0, currentFriendId = 0;

  void onBack() override { CloseFriendsPanel(); }

  void OpenFriendsPanel();
  void OpenSetDisplayName();
  void CloseSetDisplayName();
  void GenerateFriendList();
  void GeneratePlayerInFriendlist();
  void CallSetLeaderBoard();
  void ClearFriendList();
  void OpenFriendProfile(const PlayerFriendPrefabHandler& row);
  void CloseFriendProfile();
  void OpenNewFriendPanel();
  void CloseNewFriendPanel();
  void CloseFriendsPanel();

  // Each row's slot: the number of rows with a greater level, moved on to the next free slot when
  // an earlier row took it. Levels 7, 7, 3 take 0, 1, 2.
  static std::vector<int> levelSlots(const std::vector<int>& levels);

 private:
  void addRow(const std::string& name, int level, int id);
  void placeRows();
};

}  // namespace vandrel::game
