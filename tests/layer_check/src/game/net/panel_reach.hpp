#pragma once
// The server client reaches up into a panel instead of telling it through a view.

#include "game/menus/cup/boniad_cup.hpp"
#include "game/net/answer_views.hpp"
#include "game/state/prefs.hpp"
