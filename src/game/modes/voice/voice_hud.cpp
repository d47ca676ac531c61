/*
 * Fills the voice scene's ball counter from the stored "Balls" and switches the reward banner on
 * and off. Other components look it up through the canvas whenever they need it, so they must be
 * ready for nullptr.
 */
#include "game/modes/voice/voice_hud.hpp"

#include <algorithm>
#include <string>

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

void VoiceHud::onStart() {
  RefreshBalls();
  HideReward();
}

void VoiceHud::RefreshBalls() {
  // With 5 balls stored the counter shows 4; with 1 or 0 stored it shows 0.
  const int shown = std::max(Prefs(world()).get(keys::Balls) - 1, 0);
  BallsCounter.with([&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(shown)); });
}

void VoiceHud::ShowReward(int balls) {
  RewardText.with(
      [&](engine::ui::TextLabel& l) { l.text = base::persianDigits(std::to_string(balls)) + " توپ جایزه"; });
  RewardBanner.with([](engine::Object& o) {
    // Off and on again, so a banner that is up restarts its entrance.
    o.setActive(false);
    o.setActive(true);
  });
}

void VoiceHud::HideReward() {
  RewardBanner.with([](engine::Object& o) { o.setActive(false); });
}

VoiceHud* VoiceHud::on(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->get<VoiceHud>() : nullptr;
}

}  // namespace vandrel::game
