#include "game/menus/profile/social_panels.hpp"

#include "engine/core/world.hpp"

namespace vandrel::game {

void SocialPanels::open(engine::Object& layer) {
  if (MenuPages* s = stack.get())
    s->open(&layer, MenuPages::Sound::Quiet);
  else
    layer.setActive(true);
}

SocialPanels* socialPanels(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<SocialPanels>() : nullptr;
}

}  // namespace vandrel::game
