#pragma once
// The server client on child 0 of "gamemanager", found at the moment of use.

namespace vandrel::engine {
class World;
}

namespace vandrel::game::net {

class NetHandler;

// nullptr when the start-up scene has not made "gamemanager" (tests of a lone canvas).
NetHandler* serverClient(engine::World& world);

}  // namespace vandrel::game::net
