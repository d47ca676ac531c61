#pragma once
// Every answer of the game server is one JSON object: "code" (the outcome) and "data" (the answer,
// shaped per endpoint). The game compares the code by its text form, so 200 and "200" are the
// same code.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vandrel::protocol {

// The codes the game knows.
namespace code {
inline constexpr std::string_view Ok = "200";
inline constexpr std::string_view Created = "201";
inline constexpr std::string_view LoginLost = "401";
inline constexpr std::string_view NotFound = "404";
inline constexpr std::string_view Refused = "500";
inline constexpr std::string_view Maintenance = "503";
}  // namespace code

// The text form of an answer's "code": a number's digits or a string itself; nothing when the
// answer is not an object or has no usable code.
std::optional<std::string> codeText(const nlohmann::json& answer);

// Whether the answer carries this code (by text form).
bool hasCode(const nlohmann::json& answer, std::string_view code);

// An answer as the server writes it: {"code": <number>, "data": <data>}, plus an English
// "message" on errors, which the game never shows.
nlohmann::json makeAnswer(int code, nlohmann::json data, std::string_view message = {});

}  // namespace vandrel::protocol
