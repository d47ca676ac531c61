#pragma once
// Display names, as the game lets them be typed and the server stores them: Latin and Persian
// letters, Latin and Persian digits, spaces and the zero-width non-joiner that Persian words use;
// trimmed, inner runs of spaces made one, 1 to 16 characters (code points), at least one of them
// a letter or a digit. Names need not be unique.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel::protocol {

inline constexpr std::size_t kMaxDisplayNameLength = 16;

// A character a display name may hold.
bool displayNameCharacter(char32_t c);

// The stored form of the name, or nothing when it is not allowed.
std::optional<std::string> normaliseDisplayName(std::string_view input);

}  // namespace vandrel::protocol
