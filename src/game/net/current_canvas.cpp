/*
 * Looks the view up anew on each call and keeps no pointer between calls, so callers may use these
 * steps after a scene change without testing for a view first.
 */
#include "game/net/current_canvas.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game::net {

bool canvasExists(engine::World& world) {
  return world.find("UICanvas") != nullptr;
}

void hideLoading(engine::World& world) {
  if (ConnectionView* v = connectionView(world)) v->hideLoading();
}

void showLoading(engine::World& world) {
  if (ConnectionView* v = connectionView(world)) v->showLoading();
}

void showMessage(engine::World& world, Message message) {
  if (ConnectionView* v = connectionView(world)) v->showServerMessage(message);
}

}  // namespace vandrel::game::net
