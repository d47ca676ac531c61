#pragma once
// One row of a board list (tournament best players and friends, the cup board, the own cup row):
// place, name, record, prize balls and tricks, and the player's avatar.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/net/competition_rows.hpp"

namespace vandrel::game {

class UILeaderboardElementHandler : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Text = engine::Handle<engine::ui::TextLabel>;

  Text Rank, Name, Record, Ball, Shegerd;
  ObjectRef DefultAvatar, ActiveAvatar;
  ObjectRef PlayerProfilePanel;
  std::string currentFriendId;  // the row player's server id

  // Fills the texts (numbers in Persian digits) and the avatar; "Default" or an empty avatar
  // shows the default picture.
  void fill(const net::leaderbord& row);
  // The row player's public profile comes with the profile panels; until then the row only
  // keeps the id it would ask for.
  void OpenPlayerProfile() {}
};

// The picture of an avatar by its identifier, through the avatar feature on "UICanvas"; none
// until that feature is in the scene, and the active picture then keeps its plain look.
void showAvatar(engine::Object* active, engine::Object* fallback, const std::string& avatar);

}  // namespace vandrel::game
