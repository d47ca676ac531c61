#pragma once
// Every outside service the game reaches, behind its interface. The app fills this with the
// desktop implementations; tests fill it with fakes.

#include <memory>

#include "platform/prefs_store.hpp"
#include "platform/wall_clock.hpp"

namespace vandrel::platform {

struct Services {
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<WallClock> clock;

  // In-memory store and a fixed clock: what unit tests start from.
  static Services fakes();
};

}  // namespace vandrel::platform
