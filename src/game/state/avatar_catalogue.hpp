#pragma once
// The avatar catalogue (protocol/avatars.hpp): 30 identifiers, each a name followed by "-01".
// An identifier is also the name of the avatar's ownership key (1 when owned).

#include <string_view>

#include "protocol/avatars.hpp"

namespace vandrel::game {

inline constexpr std::string_view kDefaultAvatar = "Default";

using protocol::kAvatarIds;

bool isCatalogueAvatar(std::string_view id);

}  // namespace vandrel::game
