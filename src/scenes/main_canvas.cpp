#include "scenes/main_canvas.hpp"

#include <string>

#include "base/settings.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/gamemanager.hpp"
#include "platform/services.hpp"
#include "scenes/ad_router.hpp"
#include "scenes/menus/ball_chooser/ball_chooser_builder.hpp"
#include "scenes/menus/connection/connection_builder.hpp"
#include "scenes/menus/cup/cup_builder.hpp"
#include "scenes/menus/free_balls/free_balls_builder.hpp"
#include "scenes/menus/friends/friends_builder.hpp"
#include "scenes/menus/home/home_builder.hpp"
#include "scenes/menus/hud/hud_builder.hpp"
#include "scenes/menus/news/news_builder.hpp"
#include "scenes/menus/notices/notices_builder.hpp"
#include "scenes/menus/play_stops/play_stops_builder.hpp"
#include "scenes/menus/profile/profile_builder.hpp"
#include "scenes/menus/quit/quit_builder.hpp"
#include "scenes/menus/sign_in/sign_in_builder.hpp"
#include "scenes/menus/stand_ins/stand_ins_builder.hpp"
#include "scenes/menus/tournament/tournament_builder.hpp"
#include "scenes/menus/tutorial/tutorial_builder.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using game::MainMenuHandler;
namespace ui = engine::ui;

namespace {

// The menu "MainMenuPanel" over the frozen pitch: the home page, then its layers in draw order.
void buildMenu(Object& canvas, MainMenuHandler& menu, game::SocialPanels& social) {
  Object& panel = canvas.addChild("MainMenuPanel");
  panel.add<ui::RectTransform>().stretch();
  panel.add<ui::Image>().colour = {0.02f, 0.05f, 0.09f, 0.72f};  // the frozen pitch shows behind, dimmed
  panel.add<game::MainMenuLayer>().canvas = &menu;
  menu.MainMenuPanel = &panel;
  buildHomePage(panel, menu);
  buildStandIn(panel, StandIn::Seasons, menu);
  buildStandIn(panel, StandIn::Medals, menu);
  buildBallChooser(panel, menu);
  buildStandIn(panel, StandIn::Setting, menu);
  buildStandIn(panel, StandIn::ProfileComingSoon, menu);
  buildStandIn(panel, StandIn::TotalAvatar, menu);
  buildCupPanel(panel, menu);
  buildQuitPanel(panel, menu);
  buildProfilePanel(panel, menu, social);
  game::FriendsMenuHandler& friends = buildFriendsPanel(panel, menu);
  if (game::profile* own = social.TotalProfilePanel.get()) own->friendsByLevel = &friends;
  buildFreeBallPanel(panel, menu, social);
  buildSignInParts(panel, menu);
  buildTournamentPanel(panel, menu);
  buildStandIn(panel, StandIn::Shop, menu);
  buildStandIn(panel, StandIn::SpecialBalls, menu);
  buildStandIn(panel, StandIn::Challenge, menu);
  buildProfileView(panel, menu, social);
  menu.notices.get()->ChallengeLocked =
      &buildNotice(panel, "ChallengeLocked", "چالش‌ها", "چالش‌ها هنوز قفل است");
  panel.setActive(false);
}

engine::Template gamemanagerTemplate(engine::World& world) {
  auto offset = static_cast<std::int32_t>(world.services().settings->integer("integrity.offset"));
  return [offset](Object& root) {
    root.add<game::gamemanager>().integrityOffset = offset;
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
  auto& menu = root->add<MainMenuHandler>();
  menu.gamemanager = gamemanagerTemplate(world);

  // The controllers of the panel families that span the canvas live on it.
  auto& stack = root->add<game::MenuPages>();
  stack.TapAudioEffect = tapSound();
  menu.stack = &stack;
  auto& hud = root->add<game::Hud>();
  menu.hud = &hud;
  auto& connection = root->add<game::ConnectionPanel>();
  menu.connection = &connection;
  auto& openers = root->add<game::MenuOpeners>();
  openers.stack = &stack;
  openers.connection = &connection;
  menu.openers = &openers;
  menu.stops = &root->add<game::PlayStops>();
  menu.notices = &root->add<game::Notices>();
  auto& social = root->add<game::SocialPanels>();
  social.stack = &stack;

  // Draw order: the HUD (its kick area first, under everything), the ball's captions, the play
  // stops and notices, the menu, the popups, then the news and connection panels over all.
  buildHud(*root, menu, hud);
  addCaptions(*root);
  buildPlayStops(*root, menu);
  buildTutorial(*root, menu);
  Object& challenge = root->addChild("ChallengeCanvas");
  challenge.add<ui::RectTransform>().stretch();
  challenge.setActive(false);
  menu.ChallengeCanvas = &challenge;
  buildNotices(*root, *menu.notices.get());
  social.Rewardcodesuccessful = menu.notices.get()->Rewardcodesuccessful;
  social.RewardcodeFail = menu.notices.get()->RewardcodeFail;
  buildMenu(*root, menu, social);
  buildHudPopups(*root, hud);
  buildPrizeReports(*root, menu);
  buildNewsPanel(*root, menu);
  buildConnectionPanels(*root, connection);
  return world.adopt(std::move(root));
}

}  // namespace vandrel::scenes
