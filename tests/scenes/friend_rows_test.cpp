// The profile panel's friend rows share one remove confirmation: only the row whose trash was
// pressed removes its friend, and rows of a rebuilt list are never called again.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_list.hpp"
#include "game/menus/profile/friend_row.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"
#include "scenes/menus/profile/profile_builder.hpp"

using namespace vandrel;
namespace ui = engine::ui;

namespace {

// Builds a minimal canvas by hand, with the profile panel, three friends and one remove button
// that the rows share. create_friends_list() makes a row per friend, and each row listens to the
// shared button; pressing a row's trash arms that row, and the remove press then sends a request
// for the armed row and clears its flag. The tests press buttons by invoking onClick and read the
// result from the requests the scripted client recorded.
class FriendRows : public ::testing::Test {
 protected:
  engine::World world;
  // Members initialise in declaration order, so world must stay above this line. The cast is to a
  // reference and throws if the transport is of another type.
  platform::ScriptedHttpClient& http =
      dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  game::net::NetHandler* net = nullptr;
  game::profile* panel = nullptr;
  ui::Button* remove = nullptr;

  void SetUp() override {
    world.services().prefs->setText("Token", "tok");
    http.hold(true);
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    net = &gm.addChild("NetHandler").add<game::net::NetHandler>();
    // The friends go straight into the handler's list, so no server reply is needed to fill the
    // rows.
    for (const char* id : {"11", "12", "13"}) {
      game::net::friend_record f;
      f.user_id = id;
      f.currentFriendName = std::string("friend") + id;
      net->friends_list.push_back(f);
    }
    engine::Object& canvas = world.create("UICanvas");
    canvas.add<ui::Canvas>();
    canvas.add<ui::RectTransform>().stretch();
    engine::Object& view = canvas.addChild("FriendsView");
    view.add<ui::RectTransform>().place({0.5f, 0.5f}, {600.0f, 560.0f});
    auto& list = view.add<ui::ScrollList>();
    auto& content = view.addChild("friends_list_panrent").add<ui::RectTransform>();
    list.content = &content;
    engine::Object& removing = canvas.addChild("remove_panel");
    removing.add<ui::RectTransform>();
    remove = &removing.addChild("RemoveFriendBtn").add<ui::Button>();
    panel = &canvas.addChild("TotalProfilePanel").add<game::profile>();
    panel->friends_list = &list;
    panel->friend_object = scenes::friendRowTemplate();
    panel->remove_panel = &removing;
    panel->remove = remove;
    frame();
    // Drops whatever the first frame sent, so a test starts with an empty record.
    http.clearSent();
  }
  void frame() {
    world.tick(1.0 / 60.0);
    // Pumping after the tick handles service work that the frame's own code queued.
    world.services().pump();
  }
  std::vector<game::UIFriendElementPrefab*> rows() {
    std::vector<game::UIFriendElementPrefab*> out;
    engine::Object& parent = panel->friends_list.get()->content.get()->object();
    // A rebuild may leave old rows in the tree until their queued destruction is carried out;
    // skipping them keeps the indices on the current list.
    for (std::size_t i = 0; i < parent.childCount(); ++i)
      if (engine::Object* o = parent.child(i); o && !o->destroyQueued())
        out.push_back(o->get<game::UIFriendElementPrefab>());
    return out;
  }
  std::vector<std::string> removals() {
    std::vector<std::string> out;
    for (const auto& r : http.sent())
      if (r.url.find("user/friendship/remove") != std::string::npos) out.push_back(r.body);
    return out;
  }
};

}  // namespace

TEST_F(FriendRows, OnlyTheRowWhoseTrashWasPressedRemovesItsFriend) {
  panel->create_friends_list();
  frame();
  ASSERT_EQ(rows().size(), 3u);
  rows()[1]->trash.get()->onClick.invoke();
  remove->onClick.invoke();
  frame();
  // Comparing the whole vector checks both that one request went out and that it names row 1's
  // friend, "12".
  EXPECT_EQ(removals(), std::vector<std::string>{R"({"user_id":"12"})"});
  remove->onClick.invoke();  // the flag was cleared
  frame();
  EXPECT_EQ(removals().size(), 1u);
}

TEST_F(FriendRows, ARebuiltListLeavesNoListenerOfItsOldRowsOnTheSharedButtons) {
  panel->create_friends_list();
  frame();
  rows()[0]->trash.get()->onClick.invoke();  // armed, then the list is rebuilt under it
  // Taken while the first three rows are alive, as the number that each rebuild has to return to.
  const std::size_t listeners = remove->onClick.size();
  // If rebuilt rows left their listeners behind, five rounds would raise the count from 3 to 18.
  for (int i = 0; i < 5; ++i) {
    panel->create_friends_list();
    frame();
  }
  EXPECT_EQ(remove->onClick.size(), listeners) << "three rows, three listeners";
  remove->onClick.invoke();
  frame();
  EXPECT_TRUE(removals().empty()) << "a gone row's armed removal is gone with it";
}
