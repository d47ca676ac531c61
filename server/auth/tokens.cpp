/*
 * Makes random secrets and hashes with OpenSSL and reads a token out of a request header. Tokens
 * and invite codes draw on the same random source, which throws when it fails; hex turns raw bytes
 * into text for tokens and digests.
 */
#include "server/auth/tokens.hpp"

#include <array>
#include <cctype>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace vandrel::server {
namespace {

std::string randomBytes(std::size_t count) {
  std::string out(count, '\0');
  // Without this check a failure would hand back the zero-filled string as if it were random.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    throw std::runtime_error("the random number generator failed");
  return out;
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    // High half first, so byte 0x0a becomes 0a and each byte gives two digits.
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace

std::string newBearerToken() {
  return hex(randomBytes(32));
}

std::string sha256(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

std::string sha256Hex(std::string_view bytes) {
  return hex(sha256(bytes));
}

std::optional<std::string> bearerToken(const std::string* header) {
  if (!header) return std::nullopt;
  std::string_view value = *header;
  constexpr std::string_view kScheme = "bearer ";
  if (value.size() < kScheme.size()) return std::nullopt;
  // The scheme matches in any letter case, so "BEARER x" gives x.
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) return std::nullopt;
  value.remove_prefix(kScheme.size());
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

std::string newInviteCode(int length) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  std::string out;
  // Bytes at or above the largest multiple of the alphabet's size are drawn again: no bias.
  constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
  // With 31 characters the limit is 248, so bytes 248 to 255 are skipped. A pass may then come up
  // short, and the loop draws again until the code is full.
  while (static_cast<int>(out.size()) < length)
    for (unsigned char c : randomBytes(static_cast<std::size_t>(length)))
      if (c < kLimit && static_cast<int>(out.size()) < length) out += kAlphabet[c % kAlphabet.size()];
  return out;
}

}  // namespace vandrel::server
