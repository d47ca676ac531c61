#pragma once
// SHA-1 digests through OpenSSL's EVP interface.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vandrel::platform {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest sha1(std::string_view bytes);
// 40 lower-case hex digits.
std::string sha1Hex(std::string_view bytes);

}  // namespace vandrel::platform
