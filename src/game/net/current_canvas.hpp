#pragma once
// Where a server answer shows: the connection view of the "UICanvas" of the scene open when the
// answer arrives (the main canvas and the record canvas both carry one). Every step does
// nothing when the scene has no canvas.

#include "game/net/answer_views.hpp"

namespace vandrel::engine {
class World;
}

namespace vandrel::game::net {

bool canvasExists(engine::World& world);
void hideLoading(engine::World& world);
void showLoading(engine::World& world);
// Hides the loading panel, shows the message card and writes the message into it.
void showMessage(engine::World& world, Message message);

}  // namespace vandrel::game::net
