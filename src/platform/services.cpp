#include "platform/services.hpp"

#include "platform/memory_prefs_store.hpp"

namespace vandrel::platform {

Services Services::fakes() {
  Services s;
  s.prefs = std::make_unique<MemoryPrefsStore>();
  s.clock = std::make_unique<FakeWallClock>();
  return s;
}

}  // namespace vandrel::platform
