#pragma once
// One friend row of the profile panel: name, level, avatar mark, and its gift, remove and profile
// buttons. The detail panel and the remove confirmation are shared by every row; a row's listeners
// on them are owned by the row and removed when the row goes, so no rebuilt list ever calls a gone
// row, and only the row whose trash was pressed removes its friend.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/listeners.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class UIFriendElementPrefab : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using ButtonRef = engine::Handle<engine::ui::Button>;

  std::string currentFriendName, currentFriendId, AvatarName = "Default";
  int currentFriendLevel = 0, gift_balls = 0;
  bool is_received_gift = true;
  ButtonRef trash, gift, profileBtn;
  engine::Handle<engine::ui::TextLabel> current_Friend_name, current_Friend_Level, giftText;
  ObjectRef defultAvatr, ActiveAvatar;
  ObjectRef friend_panel, remove_panel;
  ButtonRef ok, remove, cancel;
  bool remove_flag = false;

  // A row shows a gift button while fewer than this many gifts were taken.
  static constexpr int kGiftLimit = 10;

  void onStart() override;
  void onDestroy() override;

  void send_gift();
  void ShowProfileInfo();
  bool giftShown() const;

 private:
  void showFields();
  engine::ui::ListenerId okId_ = 0, removeId_ = 0, cancelId_ = 0;
};

}  // namespace vandrel::game
