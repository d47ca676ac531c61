/*
 * Searches the world by path on each call and caches nothing; a missing object gives nullptr.
 */
#include "game/net/server_client.hpp"

#include "engine/core/world.hpp"
#include "game/net/net_handler.hpp"

namespace vandrel::game::net {

NetHandler* serverClient(engine::World& world) {
  engine::Object* holder = world.find("gamemanager/NetHandler");
  return holder ? holder->get<NetHandler>() : nullptr;
}

}  // namespace vandrel::game::net
