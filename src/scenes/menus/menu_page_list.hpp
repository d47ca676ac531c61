#pragma once
// The pages of the main menu "MainMenuPanel", in build order: the home page, then every page a
// home-page button opens. Each builder makes its page's objects (exact names), fills its
// controller, registers the family on the canvas's PanelRegistry and the page with MenuPages.
// Pages are layers, so they draw in the order they open, whatever their place here. A new page
// declares its builder here and adds its line; its own builder file and controller do the rest.

#include "engine/core/object.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/notices/notices.hpp"
#include "game/menus/profile/profile_panel.hpp"
#include "game/menus/profile/social_panels.hpp"
#include "scenes/menus/ball_chooser/ball_chooser_builder.hpp"
#include "scenes/menus/cup/cup_builder.hpp"
#include "scenes/menus/free_balls/free_balls_builder.hpp"
#include "scenes/menus/friends/friends_builder.hpp"
#include "scenes/menus/home/home_builder.hpp"
#include "scenes/menus/notices/notices_builder.hpp"
#include "scenes/menus/profile/profile_builder.hpp"
#include "scenes/menus/sign_in/sign_in_builder.hpp"
#include "scenes/menus/stand_ins/stand_ins_builder.hpp"
#include "scenes/menus/tournament/tournament_builder.hpp"

namespace vandrel::scenes {

using MenuPageBuilder = void (*)(engine::Object& menuPanel, game::MainMenuHandler& menu);

// Pages whose builder is declared here rather than in a header of their own.
void buildQuitPanel(engine::Object& menuPanel, game::MainMenuHandler& menu);  // menus/quit/quit_builder.cpp

namespace menu_pages {
using engine::Object;
using game::MainMenuHandler;
inline game::SocialPanels& social(MainMenuHandler& m) {
  return *m.object().get<game::SocialPanels>();
}
template <StandIn which>
void standIn(Object& p, MainMenuHandler& m) {
  buildStandIn(p, which, m);
}
}  // namespace menu_pages

inline constexpr MenuPageBuilder kMenuPages[] = {
    &buildHomePage,
    &menu_pages::standIn<StandIn::Seasons>,
    &menu_pages::standIn<StandIn::Medals>,
    &buildBallChooser,
    &menu_pages::standIn<StandIn::Setting>,
    &menu_pages::standIn<StandIn::ProfileComingSoon>,
    &menu_pages::standIn<StandIn::TotalAvatar>,
    &buildCupPanel,
    &buildQuitPanel,
    [](engine::Object& p, game::MainMenuHandler& m) { buildProfilePanel(p, m, menu_pages::social(m)); },
    [](engine::Object& p, game::MainMenuHandler& m) {
      game::FriendsMenuHandler& friends = buildFriendsPanel(p, m);
      if (game::profile* own = menu_pages::social(m).TotalProfilePanel.get()) own->friendsByLevel = &friends;
    },
    [](engine::Object& p, game::MainMenuHandler& m) { buildFreeBallPanel(p, m, menu_pages::social(m)); },
    &buildSignInParts,
    &buildTournamentPanel,
    &menu_pages::standIn<StandIn::Shop>,
    &menu_pages::standIn<StandIn::SpecialBalls>,
    &menu_pages::standIn<StandIn::Challenge>,
    [](engine::Object& p, game::MainMenuHandler& m) { buildProfileView(p, m, menu_pages::social(m)); },
    [](engine::Object& p, game::MainMenuHandler& m) {
      m.panel<game::Notices>()->ChallengeLocked =
          &buildNotice(p, "ChallengeLocked", "چالش‌ها", "چالش‌ها هنوز قفل است");
    },
};

}  // namespace vandrel::scenes
