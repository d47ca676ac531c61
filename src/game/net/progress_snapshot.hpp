#pragma once
// The progress document the upload sends: the player-state snapshot (gamemanager's
// Get_data_value) written member by member in the order the shared protocol table gives.

#include <nlohmann/json.hpp>

namespace vandrel::game {
class gamemanager;
}

namespace vandrel::game::net {

// Takes the snapshot into `gm.snapshot` and writes the document from it.
nlohmann::ordered_json progressDocument(gamemanager& gm);

}  // namespace vandrel::game::net
