#include "scenes/main_canvas.hpp"

#include <string>

#include "base/settings.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/menus/hud/hud.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/play_stops/play_stops.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/menus/profile/social_panels.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/services.hpp"
#include "scenes/ad_router.hpp"
#include "scenes/menus/connection/connection_builder.hpp"
#include "scenes/menus/feedback/feedback_builder.hpp"
#include "scenes/menus/hud/hud_builder.hpp"
#include "scenes/menus/menu_page_list.hpp"
#include "scenes/menus/news/news_builder.hpp"
#include "scenes/menus/notices/notices_builder.hpp"
#include "scenes/menus/play_stops/play_stops_builder.hpp"
#include "scenes/menus/tournament/tournament_builder.hpp"
#include "scenes/menus/tutorial/tutorial_builder.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace ui = engine::ui;

namespace {

// The menu "MainMenuPanel" over the frozen pitch: the home page and the pages over it.
void buildMenu(Object& canvas, MainMenuHandler& menu) {
  Object& panel = canvas.addChild("MainMenuPanel");
  panel.add<ui::RectTransform>().stretch();
  panel.add<ui::Image>().colour = {0.02f, 0.05f, 0.09f, 0.72f};  // the frozen pitch shows behind, dimmed
  panel.add<game::MainMenuLayer>().canvas = &menu;
  menu.MainMenuPanel = &panel;
  for (MenuPageBuilder build : kMenuPages) build(panel, menu);
  panel.setActive(false);
}

// A family that spans the canvas: its controller on "UICanvas", registered by name.
template <typename T>
T& canvasFamily(Object& canvas, const char* name) {
  T& controller = canvas.add<T>();
  game::registerPanel(canvas, name, controller);
  return controller;
}

engine::Template gamemanagerTemplate(engine::World& world) {
  // The offset is read once and captured by value, so the template needs neither the world nor the
  // settings when it runs.
  auto offset = static_cast<std::int32_t>(world.services().settings->integer("integrity.offset"));
  return [offset](Object& root) {
    root.add<game::gamemanager>().integrityOffset = offset;
    // The client sits on a child, so every object made from this template brings its own along.
    root.addChild("NetHandler").add<game::net::NetHandler>();  // the server client
  };
}

engine::Template tapSound() {
  engine::SoundTemplate t;
  t.clipName = "tap";
  t.volume = 0.7f;
  return engine::makeSoundTemplate(t);
}

}  // namespace

Object& buildMainCanvas(engine::World& world, game::FootBallHandler& /*ball*/,
                        const std::function<void(Object& canvas)>& addCaptions) {
  ensureAdRouter(world);  // scenes loaded without the start-up scene (tests) have it too
  ensureSigninDialog(world);
  auto root = world.createDetached("UICanvas");
  root->add<ui::Canvas>();
  root->add<ui::RectTransform>().stretch();
  root->add<ui::Layers>();  // one rule for draw order and the Back key over every panel below
  root->add<game::PanelRegistry>();
  auto& menu = root->add<MainMenuHandler>();
  menu.gamemanager = gamemanagerTemplate(world);

  // The controllers of the panel families that span the canvas live on it.
  auto& stack = canvasFamily<game::MenuPages>(*root, "menu_pages");
  stack.TapAudioEffect = tapSound();
  auto& hud = canvasFamily<game::Hud>(*root, "hud");
  auto& connection = canvasFamily<game::ConnectionPanel>(*root, "connection");
  auto& openers = canvasFamily<game::MenuOpeners>(*root, "openers");
  openers.stack = &stack;
  openers.connection = &connection;
  canvasFamily<game::PlayStops>(*root, "play_stops");
  auto& notices = canvasFamily<game::Notices>(*root, "notices");
  auto& social = canvasFamily<game::SocialPanels>(*root, "social");
  social.stack = &stack;

  // Build order: the HUD (its kick area first, under everything), the ball's captions, the play
  // stops, the tutorial, the notices, the menu, the popups, the prize reports, the news, the
  // connection panels and the feedback pieces. Panels, cards and popups are layers: once open they draw over
  // the rest in the order they opened, so a card opened over the menu lies on top of it.
  buildHud(*root, menu, hud);
  addCaptions(*root);
  buildPlayStops(*root, menu);
  buildTutorial(*root, menu);
  Object& challenge = root->addChild("ChallengeCanvas");
  challenge.add<ui::RectTransform>().stretch();
  challenge.setActive(false);
  menu.ChallengeCanvas = &challenge;
  buildNotices(*root, notices);
  social.Rewardcodesuccessful = notices.Rewardcodesuccessful;
  social.RewardcodeFail = notices.RewardcodeFail;
  buildMenu(*root, menu);
  buildHudPopups(*root, hud);
  buildPrizeReports(*root, menu);
  buildNewsPanel(*root, menu);
  buildConnectionPanels(*root, connection);
  buildFeedback(*root, menu);
  return world.adopt(std::move(root));
}

}  // namespace vandrel::scenes
