#pragma once
// Phone numbers for the cup's verification: the client sends the national mobile number without
// its leading 0 ("9123456789"); the store keeps the international form ("+989123456789").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel::server {

// Digits only (spaces, dashes and a leading + are dropped); 10 digits starting with 9, or the
// same with a leading 0 or 98. Nothing for anything else.
std::optional<std::string> normalisePhoneNumber(std::string_view text);

// A 5-digit code drawn without bias from OpenSSL's generator.
std::string newPhoneCode();

// What is stored of a code: bound to the account, so one account's code hash says nothing of
// another's.
std::string phoneCodeHash(std::int64_t account, std::string_view code);

}  // namespace vandrel::server
