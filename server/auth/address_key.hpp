#pragma once
// The key per-address limits count by. One IPv6 subscriber usually holds a whole /64 (often far
// more), so an IPv6 address counts by its leading `ipv6PrefixBits`; an IPv4 address, also one
// written as IPv4-mapped IPv6, counts by itself. Anything that is not an address is its own key.

#include <string>

namespace vandrel::server {

std::string addressKey(const std::string& peer, int ipv6PrefixBits);

}  // namespace vandrel::server
