#pragma once
// What the server keeps of one answered request, for its log line and its metrics. Nothing here
// comes from a header or a body; the path is the logged form (below), never the one sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vandrel::server {

struct RequestRecord {
  std::string requestId;
  std::string method;
  std::string path;   // loggedPath() of the target
  std::string route;  // the route's pattern ("user/profile/{id}"), "unmatched" for none: few values
  int status = 0;
  std::size_t requestBytes = 0;   // the body
  std::size_t responseBytes = 0;  // the body
  std::int64_t micros = 0;
  std::string peer;
};

inline constexpr std::size_t kLoggedPathBytes = 160;

// The request target as a log may keep it: query values and token-shaped path segments replaced
// by "[redacted]", bytes outside printable ASCII percent-escaped, and the whole cut to
// kLoggedPathBytes (a client decides how long its path is, not how long our lines are).
std::string loggedPath(std::string_view target);

// Client text for a log line: control and non-ASCII bytes escaped, cut to `limit` bytes.
std::string loggedText(std::string_view text, std::size_t limit);

// Any library's message on one line: line breaks and tabs become spaces, runs of them one.
std::string oneLine(std::string_view text);

// The client's X-Request-Id when it is short and plain, else a new id unique in this process.
std::string requestIdFor(const std::string* sent);

}  // namespace vandrel::server
