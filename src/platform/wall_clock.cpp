/*
 * Reads the system clock and cuts its time since the epoch to whole seconds.
 */
#include "platform/wall_clock.hpp"

#include <chrono>

namespace vandrel::platform {

std::int64_t SystemWallClock::nowUnixSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vandrel::platform
