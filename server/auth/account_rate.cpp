#include "server/auth/account_rate.hpp"

#include <iterator>

namespace vandrel::server {

bool AccountRate::allow(std::int64_t account, std::int64_t now) {
  if (perMinute_ <= 0) return true;
  std::int64_t minute = now / 60;
  std::lock_guard lock(mutex_);
  // Windows of past minutes are forgotten once there are many, so the map stays the size of the
  // accounts active in the last minute.
  if (windows_.size() > 4096)
    for (auto it = windows_.begin(); it != windows_.end();)
      it = it->second.minute < minute ? windows_.erase(it) : std::next(it);
  auto& window = windows_[account];
  if (window.minute != minute) window = Window{minute, 0};
  if (window.count >= perMinute_) return false;
  ++window.count;
  return true;
}

}  // namespace vandrel::server
