#pragma once
// The client's address behind a reverse proxy: a request from a trusted proxy names the client in
// X-Forwarded-For (each proxy appends the address it received from) or Forwarded (RFC 7239); the
// client is the last address in that chain that is not itself a trusted proxy. A request from any
// other sender keeps its own address: its forwarded headers are the client's own say-so.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrel::server {

class TrustedProxies {
 public:
  // Each entry an address or a CIDR range ("10.0.0.0/8", "::1"); the text says which is not.
  static std::variant<TrustedProxies, std::string> parse(const std::vector<std::string>& entries);
  bool trusts(std::string_view address) const;

  // `peer` as the socket gives it; the header values as sent (absent: nullptr).
  std::string clientAddress(const std::string& peer, const std::string* forwardedFor,
                            const std::string* forwarded) const;

 private:
  struct Range {
    int family = 0;
    unsigned char bytes[16] = {};
    int prefix = 0;
  };
  std::vector<Range> ranges_;
};

}  // namespace vandrel::server
