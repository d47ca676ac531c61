/*
 * Brings mobile numbers to one +98 form, draws verification codes and hashes them together with
 * the account id; the functions share no state.
 */
#include "server/phone/phone_number.hpp"

#include <openssl/rand.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "server/auth/tokens.hpp"

namespace vandrel::server {

std::optional<std::string> normalisePhoneNumber(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (c != ' ' && c != '-' && c != '+')
      return std::nullopt;
    // Ends the scan early on long input; no accepted form has more than 12 digits.
    if (digits.size() > 16) return std::nullopt;
  }
  // 09123456789 loses its 0 and 989123456789 its 98, both leaving 9123456789.
  if (digits.size() == 11 && digits.starts_with("0")) digits.erase(0, 1);
  if (digits.size() == 12 && digits.starts_with("98")) digits.erase(0, 2);
  if (digits.size() != 10 || digits[0] != '9') return std::nullopt;
  return "+98" + digits;
}

std::string newPhoneCode() {
  constexpr std::uint32_t kRange = 100'000;
  // This is 4294900000, a multiple of 100000; a draw at or above it is thrown away and repeated.
  constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % kRange;  // no modulo bias below this
  std::uint32_t value = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
      throw std::runtime_error("no random bytes");
  } while (value >= kLimit);
  std::string code = std::to_string(value % kRange);
  // Puts back leading zeros: 42 becomes 00042.
  return std::string(5 - code.size(), '0') + code;
}

std::string phoneCodeHash(std::int64_t account, std::string_view code) {
  return sha256(std::to_string(account) + ":" + std::string(code));
}

}  // namespace vandrel::server
