/*
 * Hashes a byte string with OpenSSL and, for callers that want text, spells the digest in hex; a
 * failing OpenSSL step throws, so a returned digest is complete.
 */
#include "platform/sha1.hpp"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vandrel::platform {

Sha1Digest sha1(std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  Sha1Digest out{};
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size())
    throw std::runtime_error("SHA-1 digest failed");
  return out;
}

std::string sha1Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : sha1(bytes)) {
    // High half first: the byte 0x3A gives "3", then "a".
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace vandrel::platform
