#pragma once
// Events per key (an address, an account) in a sliding window, counted in the database so that
// every server process on it keeps one limit rather than one each.

#include <cstdint>
#include <string>

#include "server/store/repository.hpp"

namespace vandrel::server {

class RateLimit {
 public:
  // `scope` tells this limit's events from other limits'; limit 0: no limit.
  RateLimit(Repository& store, std::string scope, int limit, std::int64_t windowSeconds)
      : store_(store), scope_(std::move(scope)), limit_(limit), window_(windowSeconds) {}
  // Counts the event when it is allowed.
  bool allow(const std::string& key, std::int64_t now);
  // Whether the window is full, without counting anything.
  bool reached(const std::string& key, std::int64_t now);
  void note(const std::string& key, std::int64_t now);

 private:
  Repository& store_;
  std::string scope_;
  int limit_;
  std::int64_t window_;
};

}  // namespace vandrel::server
