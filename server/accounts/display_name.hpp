#pragma once
// Display names follow the rule the game and the server share (protocol/display_name.hpp).

#include "protocol/display_name.hpp"

namespace vandrel::server {

using protocol::kMaxDisplayNameLength;
using protocol::normaliseDisplayName;

}  // namespace vandrel::server
