#pragma once
// The player's own profile "TotalProfilePanel": name, id, avatar and invite code, the name
// change, sharing the code, adding a friend by code, and the friend rows (one
// `UIFriendElementPrefab` each, in a scroll list). The server client's answers call
// create_friends_list(), showInviteFailure() and showNewFriendReward().

#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

class panel_manager;
class FriendsMenuHandler;

class profile : public Panel {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Label = engine::Handle<engine::ui::TextLabel>;
  using ButtonRef = engine::Handle<engine::ui::Button>;

  engine::Handle<MenuPages> stack;
  Label userrname, userid;
  ObjectRef Defult, ActiveAvatar;
  ObjectRef change_name_panel;
  engine::Handle<engine::ui::TextInput> insert_name;
  ObjectRef friend_invate_faild_panel;
  engine::Handle<panel_manager> faildMessages;  // the invite-failure panel's panel_manager
  Label invate_code;
  engine::Handle<engine::ui::ScrollList> friends_list;  // its content is friends_list_panrent
  engine::Template friend_object;                       // one friend row
  engine::Handle<engine::ui::TextInput> friend_code;
  ObjectRef TextEmptyList;
  ObjectRef NewFriendReward;
  Label NewFriendReward_ball_bumber_text;
  ObjectRef friend_panel, remove_panel;
  ButtonRef ok, remove, cancel;
  Label nameAnswer;                                   // the name change's answer, under the name input
  engine::Handle<FriendsMenuHandler> friendsByLevel;  // the simpler panel of the friends by level

  static constexpr std::string_view kNoCode = "no code";

  void onEnable() override;
  void onUpdate() override;
  void onBack() override;

  void profile_image_load();
  void invatecode();
  void create_friends_list();
  void set_player_info();
  void BackBtn();
  void share();
  void change_player_name();
  void add_friend();
  // The player's own public profile, as others see it.
  void openOwnProfile();
  void openFriendsByLevel();
  void openChangeName();
  void closeChangeName();
  void closeInviteFailure();
  void closeNewFriendReward();

  void showInviteFailure(std::string_view message);
  void showNewFriendReward(int balls);
  // The display-name answer, shown simply (the sign-in flows own its full handling).
  void showNameAnswer(bool changed);

  // The share text of an invite code (with the install link).
  static std::string shareText(std::string_view installLink, std::string_view code);
  // Keeps ASCII letters, digits and blanks only.
  static std::string nameFilter(std::string_view typed);
};

}  // namespace vandrel::game
