#pragma once
// Guest registrations per source address in a sliding hour, in memory: there is no device
// identity, and every sign-out or lost login registers again.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vandrel::server {

class RegistrationLimit {
 public:
  // 0: no limit.
  explicit RegistrationLimit(int perHour) : perHour_(perHour) {}
  // Counts the attempt when it is allowed.
  bool allow(const std::string& address, std::int64_t now);

 private:
  int perHour_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
};

}  // namespace vandrel::server
