/*
 * Builds the upload document from the live player state. The snapshot is refreshed first, its
 * fields are gathered into a map by name, and the protocol's member table then decides which names
 * appear and in what order. Friend gifts are read straight from the gamemanager's list, not from
 * the snapshot.
 */
#include "game/net/progress_snapshot.hpp"

#include <map>
#include <string>

#include "game/state/gamemanager.hpp"
#include "protocol/progress_document.hpp"

namespace vandrel::game::net {
namespace {

// Each reader takes the value through the accessor the download writes it with.
void takeSnapshot(gamemanager& gm) {
  auto& s = gm.snapshot;
#define VANDREL_TAKE_PLAIN(type, field, ...) s.field = gm.field();
#define VANDREL_TAKE_NONE(type, field, ...)
  // The first and third groups are read through the accessor named like the field. The other two
  // expand to nothing here, and the statements below set four fields by name.
  VANDREL_PLAYER_STATE(VANDREL_TAKE_PLAIN, VANDREL_TAKE_NONE, VANDREL_TAKE_PLAIN, VANDREL_TAKE_NONE)
#undef VANDREL_TAKE_PLAIN
#undef VANDREL_TAKE_NONE
  s.GoldenShoes = gm.shoes();
  s.ActiveAvatar = gm.ActiveAvatr();
  s.ChallengeCurrentScore = gm.ChallengeCurrentScore();
  gm.AvatarsStatus();  // fills s.AvatarsStatus
}

}  // namespace

nlohmann::ordered_json progressDocument(gamemanager& gm) {
  takeSnapshot(gm);
  std::map<std::string, nlohmann::ordered_json> values;
  const auto& s = gm.snapshot;
#define VANDREL_VALUE(type, field, ...) values[#field] = s.field;
  VANDREL_PLAYER_STATE(VANDREL_VALUE, VANDREL_VALUE, VANDREL_VALUE, VANDREL_VALUE)
#undef VANDREL_VALUE

  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const protocol::DocumentMember& m : protocol::documentMembers()) {
    const std::string name(m.name);
    switch (m.type) {
      case protocol::MemberType::FriendGifts: {
        nlohmann::ordered_json gifts = nlohmann::ordered_json::array();
        // With no gifts the member is an empty array, not null.
        for (const friend_gift& g : gm.friends_gifts)
          gifts.push_back({{"user_id", g.user_id}, {"balls", g.balls}, {"is_received", g.is_received}});
        doc[name] = std::move(gifts);
        break;
      }
      case protocol::MemberType::Picture:
        doc[name] = {{"instanceID", 0}};
        break;
      default:
        // A table member that the snapshot lacks is still written, as null, so the document keeps
        // its full set of names.
        doc[name] = values.count(name) ? values[name] : nlohmann::ordered_json();
    }
  }
  return doc;
}

}  // namespace vandrel::game::net
