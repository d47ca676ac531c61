/*
 * Fills a list with the player's row and one row per friend, then places the rows by level.
 * OpenFriendsPanel drives it: it clears the old rows, adds the new ones through addRow and leaves
 * the placing to placeRows a moment later. Friend data passes through the currentFriend fields,
 * which GenerateFriendList reads, so they must be set before each call. The profile and new-friend
 * views take the place of the main view and give it back when closed.
 */
#include "game/menus/friends/friends_menu_handler.hpp"

#include <algorithm>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

// The labels are filled only here, so the fields have to be set before the row is enabled; addRow
// does so in its setup callback.
void PlayerFriendPrefabHandler::onEnable() {
  if (engine::ui::TextLabel* l = DisplayNameText.get()) l->text = DisplayName;
  if (engine::ui::TextLabel* l = LevelText.get()) l->text = base::persianDigits(std::to_string(Level));
}

std::vector<int> FriendsMenuHandler::levelSlots(const std::vector<int>& levels) {
  std::vector<int> slots;
  std::vector<bool> taken(levels.size(), false);
  for (int level : levels) {
    // A level with g greater ones and e equals, itself included, gets a slot from g to g+e-1, so
    // groups never overlap and every row has its own slot. Levels 5, 9, 5 count 1, 0, 1 greater
    // ones; the last 5 finds slot 1 taken and moves on, giving 1, 0, 2.
    auto s = static_cast<std::size_t>(
        std::count_if(levels.begin(), levels.end(), [&](int l) { return l > level; }));
    while (s < taken.size() && taken[s]) ++s;
    if (s < taken.size()) taken[s] = true;
    slots.push_back(static_cast<int>(s));
  }
  return slots;
}

// Does nothing without a stored token, and asks for a display name first when none is stored,
// since the player's own row needs one.
void FriendsMenuHandler::OpenFriendsPanel() {
  Prefs prefs(world());
  if (prefs.get(keys::Token).empty()) return;
  if (prefs.get(keys::display_name).empty()) return OpenSetDisplayName();
  setShown(MainFriendsPanel, true);
  if (engine::Object* panel = BasicFriendsPanel.get()) {
    if (MenuPages* s = stack.get())
      s->open(panel);
    else
      panel->setActive(true);
  }
  // Old rows go before new ones are added, so opening the panel twice does not list anyone twice.
  ClearFriendList();
  GeneratePlayerInFriendlist();
  if (net::NetHandler* n = net::serverClient(world()))
    for (const auto& f : n->friends_list) {
      currentFriendName = f.currentFriendName;
      currentFriendLevel = f.currentFriendLevel;
      // An id that is not a number becomes 0, the value the player's own row also carries, so 0
      // does not identify a friend.
      currentFriendId = static_cast<int>(base::parseInteger(f.user_id).value_or(0));
      GenerateFriendList();
    }
  CallSetLeaderBoard();
}

void FriendsMenuHandler::OpenSetDisplayName() {
  setShown(BasicFriendsPanel, false);
  setShown(SetDisplayName, true);
}

void FriendsMenuHandler::CloseSetDisplayName() {
  setShown(SetDisplayName, false);
}

void FriendsMenuHandler::addRow(const std::string& name, int level, int id) {
  engine::Object* frame = Frame.get();
  if (!frame || !PlayerFriendObject) return;
  // The template runs first because it puts the row's handler on the root; only then can the name,
  // level and id be written to it.
  engine::Object& row = world().instantiate(
      [&](engine::Object& root) {
        PlayerFriendObject(root);
        if (auto* h = root.get<PlayerFriendPrefabHandler>()) {
          h->DisplayName = name;
          h->Level = level;
          h->Id = id;
        }
      },
      "PlayerFriendObject", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), frame);
  // The row's fields are read at the click, not copied now, so the profile shows what the row
  // holds at that time. A row without a Button is listed but cannot be opened.
  if (auto* h = row.get<PlayerFriendPrefabHandler>(); h && row.get<engine::ui::Button>())
    row.get<engine::ui::Button>()->onClick.add(*h, [this, h] { OpenFriendProfile(*h); });
}

void FriendsMenuHandler::GenerateFriendList() {
  addRow(currentFriendName, currentFriendLevel, currentFriendId);
}

// The player's own level comes from the local BestLevel, not from the client's friends_list.
void FriendsMenuHandler::GeneratePlayerInFriendlist() {
  Prefs prefs(world());
  addRow(prefs.get(keys::display_name), prefs.get(keys::BestLevel), 0);
}

// One delayed pass places all the rows together, since a slot depends on every level in the list.
// The callback holds a handle because the panel may be gone when it runs.
void FriendsMenuHandler::CallSetLeaderBoard() {
  engine::Handle<FriendsMenuHandler> self(this);
  invokeRealtime(0.1, [self] { self.with([](FriendsMenuHandler& f) { f.placeRows(); }); });
}

void FriendsMenuHandler::placeRows() {
  engine::Object* frame = Frame.get();
  if (!frame) return;
  std::vector<PlayerFriendPrefabHandler*> rows;
  // Rows waiting to be destroyed can still be children of the frame; counting them would give
  // slots to rows of the previous list.
  for (std::size_t i = 0; i < frame->childCount(); ++i)
    if (engine::Object* o = frame->child(i); o && !o->destroyQueued())
      if (auto* h = o->get<PlayerFriendPrefabHandler>()) rows.push_back(h);
  std::vector<int> levels;
  for (auto* r : rows) levels.push_back(r->Level);
  std::vector<int> slots = levelSlots(levels);
  // rows, levels and slots share one index. Slot 0 lands at y 150, slot 1 at 70 and slot 2 at -10.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* rect = rows[i]->object().get<engine::ui::RectTransform>())
      rect->anchoredPosition = {0.0f, static_cast<float>(kTopOffset - kRowStep * slots[i])};
}

void FriendsMenuHandler::ClearFriendList() {
  if (engine::Object* frame = Frame.get())
    for (std::size_t i = 0; i < frame->childCount(); ++i)
      if (engine::Object* row = frame->child(i); row && !row->destroyQueued()) {
        // Destruction is queued, so the row is hidden now to keep it from showing beside the new
        // rows until it is gone.
        row->setActive(false);
        world().destroy(*row);
      }
}

void FriendsMenuHandler::OpenFriendProfile(const PlayerFriendPrefabHandler& row) {
  if (engine::ui::TextLabel* l = FriendName.get()) l->text = row.DisplayName;
  if (engine::ui::TextLabel* l = FrienLevel.get()) l->text = base::persianDigits(std::to_string(row.Level));
  setShown(MainFriendsPanel, false);
  setShown(FriendProfilePanel, true);
}

void FriendsMenuHandler::CloseFriendProfile() {
  setShown(FriendProfilePanel, false);
  setShown(MainFriendsPanel, true);
}

void FriendsMenuHandler::OpenNewFriendPanel() {
  if (engine::ui::TextLabel* l = RewardBallText.get())
    l->text = base::persianDigits(std::to_string(NewFriendRewardBall));
  setShown(MainFriendsPanel, false);
  setShown(NewFriendPanel, true);
}

// The reward is paid on closing the view, not on opening it. A count of 9 still pays and becomes
// 10; from then on closing only switches the views.
void FriendsMenuHandler::CloseNewFriendPanel() {
  Prefs prefs(world());
  if (prefs.get(keys::NewFriendRewardNum) < kMostRewards) {
    const int offset = static_cast<int>(world().services().settings->integer("integrity.offset"));
    // The balls and the count change in one transaction, so a payment is not stored without being
    // counted towards the limit.
    prefs.transaction([&] {
      addBalls(prefs.store(), NewFriendRewardBall, offset);
      prefs.add(keys::NewFriendRewardNum, 1);
    });
    if (engine::Object* canvas = world().find("UICanvas"))
      if (auto* menu = canvas->get<MainMenuHandler>()) menu->BallsCounterSet();
  }
  setShown(MainFriendsPanel, true);
  setShown(NewFriendPanel, false);
}

void FriendsMenuHandler::CloseFriendsPanel() {
  ClearFriendList();
  if (engine::Object* panel = BasicFriendsPanel.get()) {
    if (MenuPages* s = stack.get())
      s->close(*panel);
    else
      panel->setActive(false);
  }
}

}  // namespace vandrel::game
