#pragma once
// The player state store: one accessor pair per stored key of the synchronised state, the
// integrity tags, the score signature and the owned-avatar list. Lives on the persistent
// "gamemanager" object made by the start-up scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/picture.hpp"
#include "game/state/player_keys.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

struct friend_gift {
  std::string user_id;
  std::int32_t balls = 0;
  bool is_received = false;
};

class gamemanager : public engine::Component {
 public:
  using int32 = std::int32_t;
  using text = std::string;

  // The snapshot fields, in declaration order; only the snapshot operation writes them.
  struct Snapshot {
#define VANDREL_SNAPSHOT_FIELD(type, field, ...) type field{};
    VANDREL_PLAYER_STATE(VANDREL_SNAPSHOT_FIELD, VANDREL_SNAPSHOT_FIELD, VANDREL_SNAPSHOT_FIELD,
                         VANDREL_SNAPSHOT_FIELD)
#undef VANDREL_SNAPSHOT_FIELD
  };

  std::vector<friend_gift> friends_gifts;
  Snapshot snapshot;
  // Downloaded banners (main menu, in play), kept so that each is fetched once per run.
  std::shared_ptr<const engine::ui::Picture> sprite;
  std::shared_ptr<const engine::ui::Picture> sprite3;
  // The integrity offset shared by every build that reads the same stored state (a setting).
  std::int32_t integrityOffset = 0;

  void onCreate() override;

  // Plain accessor pairs: the reader returns the stored value in its range (or the absent
  // value), the writer stores it at once.
#define VANDREL_PLAIN_ACCESSORS(type, field, ...) \
  type field() const {                            \
    return prefs().get(keys::field);              \
  }                                               \
  void field(const type& value) {                 \
    prefs().set(keys::field, value);              \
  }
#define VANDREL_NO_ACCESSORS(type, field, ...)
  VANDREL_PLAYER_STATE(VANDREL_PLAIN_ACCESSORS, VANDREL_NO_ACCESSORS, VANDREL_NO_ACCESSORS,
                       VANDREL_NO_ACCESSORS)
#undef VANDREL_PLAIN_ACCESSORS
#undef VANDREL_NO_ACCESSORS

  int32 BestLevel() const;
  void BestLevel(int32 value);  // rewrites "encod2" in the same transaction
  int32 Balls() const;
  void Balls(int32 value);  // rewrites "encod1" in the same transaction
  int32 shoes() const;
  void GoldenShoes(int32 value);
  // The stored "AvatarName" when that key exists, whatever its text; otherwise "Default".
  text ActiveAvatr() const;
  void ActiveAvatar(const text& value);
  // Builds the owned-avatar list: every owned catalogue avatar followed by ",", in catalogue order.
  text AvatarsStatus();
  // Applies an owned-avatar list: never takes an avatar away, and sets only catalogue keys.
  void AvatarsStatus(const text& list);
  float ChallengeCurrentScore() const;
  void ChallengeCurrentScore(int32 value);  // stored as a float

  text encode(int32 number) const;
  text encode2(float number) const;

 private:
  Prefs prefs() const;
};

}  // namespace vandrel::game
