#pragma once
// SHA-1 through OpenSSL's EVP interface, and the two text forms the game writes digests in.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vandrel::base {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest sha1(std::string_view bytes);

// "A9-99-3E-..." (upper-case pairs joined by "-": 59 characters).
std::string hexPairsUpperDashed(const Sha1Digest& digest);
// "a9993e36..." (40 lower-case digits).
std::string hexLower(const Sha1Digest& digest);

}  // namespace vandrel::base
