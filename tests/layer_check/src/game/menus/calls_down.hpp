#pragma once
// A panel uses the folders of the game below it: the server client, the video router, the state.

#include "game/ads/ad_links.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/prefs.hpp"
