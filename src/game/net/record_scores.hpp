#pragma once
// The end of a record-mode run: its score goes to the board of the scene it was played in when it
// beats the best the server holds, and only when the server can be reached.

namespace vandrel::engine {
class World;
}

namespace vandrel::game::net {

// "RecordMap01" sends to the tournament, "RecordCup" to the cup; other scenes send nothing.
// True when a score was sent.
bool submitRecordRun(engine::World& world, float score);

}  // namespace vandrel::game::net
