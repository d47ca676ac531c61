// The player-state snapshot and the progress document the server stores must list the same
// members in the same order: the document is the snapshot written out field by field.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/state/player_keys.hpp"
#include "protocol/progress_document.hpp"

TEST(DocumentMembers, TheSnapshotWritesTheDocumentsMembersInItsOrder) {
  std::vector<std::string_view> snapshot;
#define VANDREL_FIELD_NAME(type, field, ...) snapshot.push_back(#field);
  VANDREL_PLAYER_STATE(VANDREL_FIELD_NAME, VANDREL_FIELD_NAME, VANDREL_FIELD_NAME, VANDREL_FIELD_NAME)
#undef VANDREL_FIELD_NAME
  // The token and the display name are private fields: never part of the document.
  std::erase_if(snapshot, [](std::string_view f) { return f == "Token" || f == "display_name"; });

  std::vector<std::string_view> document;
  for (const auto& m : vandrel::protocol::documentMembers())
    if (m.type != vandrel::protocol::MemberType::FriendGifts &&
        m.type != vandrel::protocol::MemberType::Picture)
      document.push_back(m.name);
  EXPECT_EQ(snapshot, document);
}
