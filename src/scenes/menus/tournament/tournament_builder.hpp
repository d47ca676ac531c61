#pragma once
// Builds the tournament panel "TournamentPanel" (controller `game::UITournamentPanel`), the two
// prize reports "tournamentGiftPanel" and "CupRewardReport", and the board row template that the
// tournament and cup lists share.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/menus/main_menu_handler.hpp"

namespace vandrel::scenes {

// Inside the menu panel, as one of its layers.
void buildTournamentPanel(engine::Object& menuPanel, game::MainMenuHandler& menu);
// The tournament scene's copy inside the record menu's leaderboard view (1040 high): the
// countdown, the two lists and the own row; the record menu keeps its own buttons.
void buildRecordTournamentBoard(engine::Object& board);
// On the canvas, over the menu: the reports and the canvas's ties to the competitions.
void buildPrizeReports(engine::Object& canvas, game::MainMenuHandler& menu);
// One board row (`game::UILeaderboardElementHandler`) of the given width and height.
engine::Template leaderboardRow(float width, float height);
// The column captions over a list of such rows, 580 wide, `y` below the parent's top.
void boardHeader(engine::Object& parent, float y);

}  // namespace vandrel::scenes
