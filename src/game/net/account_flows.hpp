#pragma once
// The account flows beside the server client: the sign-in exchange after a completed sign-in,
// the sign-out to a new guest, the display-name change, and the choice between the server's and
// the phone's progress. Each sends through the client's own rules (NetHandler::sendThen) and
// handles its answer only while the client lives.

#include <string>

namespace vandrel::engine {
class World;
}

namespace vandrel::game::net {

class NetHandler;

// The server client of the world: the NetHandler on child 0 of "gamemanager", or nullptr.
NetHandler* netHandler(engine::World& world);

// POST auth/login with the sign-in's ID token. A new account takes the phone's progress (upload);
// an existing one brings its own (download, then the game starts again at the start-up scene) and
// no upload leaves the phone until that download has been applied.
void Register(NetHandler& net, const std::string& idToken);
// Signing out: the sign-in service forgets the account and the game registers a new guest.
void signOutToGuest(NetHandler& net);
// POST user/profile; any answer but "503" fetches the account again, which shows the name kept.
void UpdateProfileBtn(NetHandler& net, const std::string& displayName);

// The progress choice: GET user, then the panel "override_panel" shows the server's best level
// against the phone's.
void user_best_level(NetHandler& net);
// The panel's choices: the server's progress replaces the phone's, or the phone's is uploaded.
void useServerProgress(NetHandler& net);
void usePhoneProgress(NetHandler& net);

}  // namespace vandrel::game::net
