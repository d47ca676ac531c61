/*
 * Forwards to the store's event counter under one scope and window, either counting at once
 * through allow, or testing with reached and recording separately with note.
 */
#include "server/auth/rate_limit.hpp"

namespace vandrel::server {

bool RateLimit::allow(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return true;
  return store_.countEvent(scope_, key, limit_, window_, now);
}

bool RateLimit::reached(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return false;
  return store_.recentEvents(scope_, key, window_, now) >= limit_;
}

void RateLimit::note(const std::string& key, std::int64_t now) {
  if (limit_ <= 0) return;
  store_.countEvent(scope_, key, 0, window_, now);
}

}  // namespace vandrel::server
