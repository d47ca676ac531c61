#pragma once
// Events per account in fixed one-minute windows, in this process's memory: cheap enough for
// every upload, where the database-backed limits (rate_limit.hpp) cost a transaction. Several
// processes on one database each allow the limit; the bound it keeps (the database's growth) holds
// all the same.

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace vandrel::server {

class AccountRate {
 public:
  explicit AccountRate(int perMinute) : perMinute_(perMinute) {}
  // Counts the event when it is allowed; limit 0: always.
  bool allow(std::int64_t account, std::int64_t now);

 private:
  struct Window {
    std::int64_t minute = 0;
    int count = 0;
  };
  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Window> windows_;
};

}  // namespace vandrel::server
