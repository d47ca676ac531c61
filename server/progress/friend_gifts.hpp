#pragma once
// The friend gifts a progress document says its player took: the ids of the `friends_gifts`
// entries whose "is_received" is true. The entries' "balls" are the client's copy and ignored.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vandrel::server {

std::vector<std::int64_t> receivedFriendGifts(std::string_view documentText);

}  // namespace vandrel::server
