/*
 * Tests an identifier against the avatar table by exact, case-sensitive linear search.
 */
#include "game/state/avatar_catalogue.hpp"

#include <algorithm>

namespace vandrel::game {

bool isCatalogueAvatar(std::string_view id) {
  return std::find(kAvatarIds.begin(), kAvatarIds.end(), id) != kAvatarIds.end();
}

}  // namespace vandrel::game
