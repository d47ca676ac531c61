#include "app/focus_pause.hpp"

#include "base/log.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "platform/services.hpp"

namespace vandrel::app {

void FocusPause::focusLost(engine::World& world) {
  if (paused_) return;  // a second loss must not save the paused values
  auto& audio = world.subsystem<engine::AudioSystem>();
  timeScale_ = world.timeScale();
  audioPaused_ = audio.paused();
  world.setTimeScale(0.0);
  audio.setPaused(true);
  paused_ = true;
  // A game in the background may be killed without another word: what waits goes to disk now.
  if (platform::PrefsStore* prefs = world.services().prefs.get()) prefs->saveDeferred();
  base::logInfo("app", "window in the background: game paused");
}

void FocusPause::focusGained(engine::World& world) {
  if (!paused_) return;
  world.setTimeScale(timeScale_);
  world.subsystem<engine::AudioSystem>().setPaused(audioPaused_);
  paused_ = false;
  base::logInfo("app", "window in front again: game resumed");
}

}  // namespace vandrel::app
