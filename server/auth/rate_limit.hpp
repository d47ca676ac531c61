#pragma once
// Events per key (an address, an account) in a sliding window, in memory.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vandrel::server {

class RateLimit {
 public:
  // limit 0: no limit.
  RateLimit(int limit, std::int64_t windowSeconds) : limit_(limit), window_(windowSeconds) {}
  // Counts the event when it is allowed.
  bool allow(const std::string& key, std::int64_t now);
  // Whether the window is full, without counting anything.
  bool reached(const std::string& key, std::int64_t now);
  void note(const std::string& key, std::int64_t now);

 private:
  std::deque<std::int64_t>& recent(const std::string& key, std::int64_t now);
  int limit_;
  std::int64_t window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> events_;
};

}  // namespace vandrel::server
