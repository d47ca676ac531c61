#include "server/auth/registration_limit.hpp"

namespace vandrel::server {

bool RegistrationLimit::allow(const std::string& address, std::int64_t now) {
  if (perHour_ <= 0) return true;
  std::lock_guard lock(mutex_);
  // Drop addresses whose window has passed, so the map does not grow with every address seen.
  if (recent_.size() > 4096)
    std::erase_if(recent_, [now](const auto& entry) { return entry.second.back() <= now - 3600; });
  auto& times = recent_[address];
  while (!times.empty() && times.front() <= now - 3600) times.pop_front();
  if (static_cast<int>(times.size()) >= perHour_) return false;
  times.push_back(now);
  return true;
}

}  // namespace vandrel::server
