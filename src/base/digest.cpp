/*
 * Hashes bytes with SHA-1 and writes the digest as hexadecimal text; both text forms go through
 * one helper that differs in its digit table and dashes.
 */
#include "base/digest.hpp"

#include <openssl/evp.h>

#include <cstdlib>

namespace vandrel::base {

Sha1Digest sha1(std::string_view bytes) {
  Sha1Digest out{};
  unsigned int size = 0;
  // EVP_Digest only fails when OpenSSL cannot allocate; the game cannot go on without its tags.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha1(), nullptr) != 1 ||
      size != out.size())
    std::abort();
  return out;
}

static std::string hex(const Sha1Digest& digest, const char* digits, bool dashed) {
  // Three characters a byte cover the longer, dashed form, so the string grows without
  // reallocating.
  std::string s;
  s.reserve(digest.size() * 3);
  for (std::size_t i = 0; i < digest.size(); ++i) {
    if (dashed && i > 0) s += '-';
    // The high half of the byte comes first: 0xA9 gives "A9".
    s += digits[digest[i] >> 4];
    s += digits[digest[i] & 0xf];
  }
  return s;
}

std::string hexPairsUpperDashed(const Sha1Digest& digest) {
  return hex(digest, "0123456789ABCDEF", true);
}
std::string hexLower(const Sha1Digest& digest) {
  return hex(digest, "0123456789abcdef", false);
}

}  // namespace vandrel::base
