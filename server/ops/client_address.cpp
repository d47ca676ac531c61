/*
 * Works out which address a request came from when it may have passed through proxies. parse turns
 * the configured entries into ranges once; trusts compares an address with them bit by bit, and
 * clientAddress walks the forwarded hops from the last to the first for as long as trusts accepts
 * them. Addresses are read by parseAddress, which gives an IPv4-mapped IPv6 address the same form
 * as plain IPv4, so one range covers both.
 */
#include "server/ops/client_address.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <variant>

#include "base/numbers.hpp"

namespace vandrel::server {
namespace {

struct Address {
  int family = 0;
  unsigned char bytes[16] = {};
};

std::optional<Address> parseAddress(std::string_view text) {
  std::string plain(text);
  Address out;
  if (inet_pton(AF_INET, plain.c_str(), out.bytes) == 1) {
    out.family = AF_INET;
    return out;
  }
  if (inet_pton(AF_INET6, plain.c_str(), out.bytes) == 1) {
    // An IPv4 client on a dual-stack socket arrives as ::ffff:a.b.c.d.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(out.bytes, mapped, 12) == 0) {
      // Only the first 4 bytes count from here on; the stale ones after them are never compared,
      // as an IPv4 prefix ends at bit 32.
      std::memmove(out.bytes, out.bytes + 12, 4);
      out.family = AF_INET;
    } else {
      out.family = AF_INET6;
    }
    return out;
  }
  return std::nullopt;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// One hop of a forwarded header as an address: quotes, brackets and a port taken off.
std::optional<std::string> hopAddress(std::string_view hop) {
  hop = trim(hop);
  if (hop.size() >= 2 && hop.front() == '"' && hop.back() == '"') hop = hop.substr(1, hop.size() - 2);
  if (!hop.empty() && hop.front() == '[') {
    auto close = hop.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    hop = hop.substr(1, close - 1);
  } else if (std::count(hop.begin(), hop.end(), ':') == 1) {
    hop = hop.substr(0, hop.find(':'));
  }
  auto address = parseAddress(hop);
  if (!address) return std::nullopt;
  char text[INET6_ADDRSTRLEN];
  inet_ntop(address->family, address->bytes, text, sizeof text);
  return std::string(text);
}

// Empty parts are kept, so "a,,b" gives three views. They point into text, whose characters must
// outlive them.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    auto at = text.find(separator);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

// The hops named by Forwarded: the for= parameter of each element.
std::vector<std::string_view> forwardedHops(std::string_view header) {
  std::vector<std::string_view> out;
  for (auto element : splitOn(header, ','))
    for (auto pair : splitOn(element, ';')) {
      pair = trim(pair);
      if (pair.size() > 4 &&
          (pair.substr(0, 4) == "for=" || pair.substr(0, 4) == "For=" || pair.substr(0, 4) == "FOR="))
        out.push_back(pair.substr(4));
    }
  return out;
}

}  // namespace

std::variant<TrustedProxies, std::string> TrustedProxies::parse(const std::vector<std::string>& entries) {
  TrustedProxies out;
  for (const auto& entry : entries) {
    std::string_view text = trim(entry);
    if (text.empty()) continue;
    auto slash = text.find('/');
    auto address = parseAddress(text.substr(0, slash));
    if (!address) return "not an address or CIDR range: " + entry;
    Range range;
    range.family = address->family;
    std::memcpy(range.bytes, address->bytes, sizeof range.bytes);
    int bits = address->family == AF_INET ? 32 : 128;
    range.prefix = bits;
    if (slash != std::string_view::npos) {
      auto prefix = base::parseInteger(text.substr(slash + 1));
      if (!prefix || *prefix < 0 || *prefix > bits) return "not a prefix length: " + entry;
      range.prefix = static_cast<int>(*prefix);
    }
    out.ranges_.push_back(range);
  }
  return out;
}

bool TrustedProxies::trusts(std::string_view text) const {
  auto address = parseAddress(text);
  if (!address) return false;
  for (const auto& range : ranges_) {
    if (range.family != address->family) continue;
    int whole = range.prefix / 8, rest = range.prefix % 8;
    if (std::memcmp(range.bytes, address->bytes, static_cast<std::size_t>(whole)) != 0) continue;
    if (rest != 0) {
      unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
      if ((range.bytes[whole] & mask) != (address->bytes[whole] & mask)) continue;
    }
    return true;
  }
  return false;
}

std::string TrustedProxies::clientAddress(const std::string& peer, const std::string* forwardedFor,
                                          const std::string* forwarded) const {
  if (!trusts(peer)) return peer;
  std::vector<std::string_view> hops;
  // Forwarded wins when both headers are present; X-Forwarded-For is then not read.
  if (forwarded)
    hops = forwardedHops(*forwarded);
  else if (forwardedFor)
    hops = splitOn(*forwardedFor, ',');
  // From the nearest hop outwards: the first one our proxies did not add is the client. A hop
  // that is not an address (a client's made-up text, "unknown") ends the trust there.
  std::string client = peer;
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    auto address = hopAddress(*hop);
    if (!address) break;
    client = *address;
    if (!trusts(client)) break;
  }
  return client;
}

}  // namespace vandrel::server
