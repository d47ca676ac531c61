/*
 * Reduces a peer address to a counting key by clearing the bits of an IPv6 address beyond the
 * chosen prefix.
 */
#include "server/auth/address_key.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace vandrel::server {

std::string addressKey(const std::string& peer, int ipv6PrefixBits) {
  std::string address = peer.substr(0, peer.find('%'));  // no zone index
  std::array<unsigned char, 16> bytes{};
  // Plain IPv4 text fails this parse and returns unchanged, matching the dotted form produced
  // below for its mapped spelling.
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return peer;
  static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  char text[INET6_ADDRSTRLEN] = {};
  if (std::equal(std::begin(kMapped), std::end(kMapped), bytes.begin())) {
    inet_ntop(AF_INET, bytes.data() + 12, text, sizeof text);
    return text;
  }
  int bits = std::clamp(ipv6PrefixBits, 0, 128);
  for (int i = 0; i < 16; ++i) {
    // With 60 bits, byte 7 keeps 4: 0xff00 >> 4 is 0x0ff0, cut to the mask 0xf0.
    int keep = std::clamp(bits - 8 * i, 0, 8);
    bytes[static_cast<std::size_t>(i)] &= static_cast<unsigned char>(0xff00 >> keep);
  }
  inet_ntop(AF_INET6, bytes.data(), text, sizeof text);
  return std::string(text) + "/" + std::to_string(bits);
}

}  // namespace vandrel::server
