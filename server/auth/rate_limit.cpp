#include "server/auth/rate_limit.hpp"

namespace vandrel::server {

std::deque<std::int64_t>& RateLimit::recent(const std::string& key, std::int64_t now) {
  // Keys with nothing left in the window are dropped now and then, so the map stays small.
  if (events_.size() > 10'000)
    std::erase_if(events_, [&](const auto& entry) {
      return entry.second.empty() || entry.second.back() <= now - window_;
    });
  auto& times = events_[key];
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
  return times;
}

bool RateLimit::allow(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return true;
  std::lock_guard lock(mutex_);
  auto& times = recent(key, now);
  if (static_cast<int>(times.size()) >= limit_) return false;
  times.push_back(now);
  return true;
}

bool RateLimit::reached(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return false;
  std::lock_guard lock(mutex_);
  return static_cast<int>(recent(key, now).size()) >= limit_;
}

void RateLimit::note(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return;
  std::lock_guard lock(mutex_);
  recent(key, now).push_back(now);
}

}  // namespace vandrel::server
