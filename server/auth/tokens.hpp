#pragma once
// Bearer tokens: 256 random bits as 64 hex digits, kept only as their SHA-256. The token itself
// goes to the client once and is never stored or logged.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel::server {

std::string newBearerToken();
// Raw 32-byte SHA-256 (what the store keys tokens by) and its hex form (for hashed addresses).
std::string sha256(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);
// The token of an "Authorization: Bearer <token>" value; nothing for a missing header, another
// scheme or an empty token (the client sends "Bearer " before it has one).
std::optional<std::string> bearerToken(const std::string* authorizationHeader);
// `length` characters from an alphabet without look-alikes (no 0/O, 1/I/L).
std::string newInviteCode(int length = 6);

}  // namespace vandrel::server
