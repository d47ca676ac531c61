// A long friend list on the profile panel: rebuilding 500 rows (an answer of the friend list), and
// a frame of the canvas while the rows are dragged. The rows outside the view are clipped, so a
// frame's cost should not grow with the list.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "scenes/menus/profile/profile_builder.hpp"

using namespace vandrel;
namespace ui = engine::ui;

namespace {

// Builds a friend list from made-up records: they go into a NetHandler, a canvas with a scroll
// view is put together by hand, and the profile panel is handed that list and a row template. Both
// benchmarks call create_friends_list and then tick the world. One times the rebuild again and
// again, the other builds once and times the scrolling.
struct FriendList {
  engine::World world;
  game::profile* panel = nullptr;
  ui::ScrollList* list = nullptr;

  explicit FriendList(int friends) {
    auto& gm = world.create("gamemanager");
    gm.add<game::gamemanager>();
    auto& net = gm.addChild("NetHandler").add<game::net::NetHandler>();
    for (int i = 0; i < friends; ++i) {
      game::net::friend_record f;
      f.currentFriendName = "player" + std::to_string(i);
      f.currentFrienduserName = f.currentFriendName;
      f.currentFriendLevel = i % 120;
      f.user_id = std::to_string(i + 1);
      f.balls = 10;
      // True for i = 0, 3, 6 and so on, which is 167 of 500 records or 17 of 50, so the list mixes
      // both kinds.
      f.is_received = i % 3 == 0;
      net.friends_list.push_back(f);
    }
    engine::Object& canvas = world.create("UICanvas");
    canvas.add<ui::Canvas>();
    canvas.add<ui::RectTransform>().stretch();
    engine::Object& view = canvas.addChild("FriendsView");
    view.add<ui::RectTransform>().place({0.5f, 0.5f}, {600.0f, 560.0f});
    list = &view.add<ui::ScrollList>();
    list->rowSpacing = 130.0f;
    auto& content = view.addChild("friends_list_panrent").add<ui::RectTransform>();
    // Anchors and pivot both sit on the view's top edge, across its full width, so added height
    // extends downwards from the first row.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    list->content = &content;
    panel = &canvas.addChild("TotalProfilePanel").add<game::profile>();
    panel->friends_list = list;
    panel->friend_object = scenes::friendRowTemplate();
    world.tick(1.0 / 60.0);
  }
};

void BM_RebuildFriendRows(benchmark::State& state) {
  FriendList f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Each pass replaces the rows of the pass before, so the tick that removes those has to be
    // timed with it.
    f.panel->create_friends_list();
    f.world.tick(1.0 / 60.0);  // the old rows go at the frame's end
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebuildFriendRows)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_FrameWhileScrolling(benchmark::State& state) {
  FriendList f(static_cast<int>(state.range(0)));
  f.panel->create_friends_list();
  f.world.tick(1.0 / 60.0);
  float step = -40.0f;
  for (auto _ : state) {
    f.list->scrollBy({0.0f, step});
    // Turns the drag round at either limit. The far one is 130 * 400 = 52,000, or 400 row
    // spacings, inside the 65,000 that 500 rows take up.
    if (f.list->scrollOffset().y <= 0.0f || f.list->scrollOffset().y > 130.0f * 400) step = -step;
    f.world.tick(1.0 / 60.0);
    benchmark::DoNotOptimize(f.world.subsystem<ui::UiSystem>().drawList().size());
  }
  // Taken from the last frame only.
  state.counters["drawn"] = static_cast<double>(f.world.subsystem<ui::UiSystem>().drawList().size());
}
BENCHMARK(BM_FrameWhileScrolling)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
