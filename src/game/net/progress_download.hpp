#pragma once
// Applying a downloaded progress document: checked whole first, then every member written in
// the download's order in one store transaction, so a bad member never leaves half a state
// behind (the tagged keys through their tag rule).

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::game {
class gamemanager;
}

namespace vandrel::game::net {

// Fails naming the first member that stops the download; nothing is written then.
Result<void> applyProgressDocument(gamemanager& gm, const nlohmann::json& document);

}  // namespace vandrel::game::net
