#pragma once
// Display names as the client's own input filter allows them: ASCII letters, digits and spaces,
// trimmed, inner runs of spaces made one, 1 to 16 characters. Names need not be unique.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel::server {

inline constexpr std::size_t kMaxDisplayNameLength = 16;

// The stored form of the name, or nothing when it is not allowed.
std::optional<std::string> normaliseDisplayName(std::string_view input);

}  // namespace vandrel::server
