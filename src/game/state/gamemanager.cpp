/*
 * Reads and writes the player's stored state through a Prefs made afresh for each call, so no
 * value is cached here apart from the snapshot. Best level and balls go through writers that take
 * integrityOffset, so the offset must be set before either is written. The avatar list is turned
 * into comma-separated text and back.
 */
#include "game/state/gamemanager.hpp"

#include <sstream>

#include "engine/core/world.hpp"
#include "game/state/avatar_catalogue.hpp"
#include "game/state/integrity.hpp"
#include "platform/notifications.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void gamemanager::onCreate() {
  // Keeps the object, and with it the offset and the downloaded pictures, across scene loads.
  world().markPersistent(object());
  if (auto& notifications = world().services().notifications) notifications->cancelAllDisplayed();
}

Prefs gamemanager::prefs() const {
  return Prefs(object().world());
}

gamemanager::int32 gamemanager::BestLevel() const {
  return prefs().get(keys::BestLevel);
}
void gamemanager::BestLevel(int32 value) {
  writeBestLevel(prefs().store(), value, integrityOffset);
}
gamemanager::int32 gamemanager::Balls() const {
  return prefs().get(keys::Balls);
}
void gamemanager::Balls(int32 value) {
  writeBalls(prefs().store(), value, integrityOffset);
}
gamemanager::int32 gamemanager::shoes() const {
  return prefs().get(keys::GoldenShoes);
}
void gamemanager::GoldenShoes(int32 value) {
  prefs().set(keys::GoldenShoes, value);
}

gamemanager::text gamemanager::ActiveAvatr() const {
  return prefs().has(keys::ActiveAvatar) ? prefs().get(keys::ActiveAvatar) : text(kDefaultAvatar);
}
void gamemanager::ActiveAvatar(const text& value) {
  prefs().set(keys::ActiveAvatar, value);
}

gamemanager::text gamemanager::AvatarsStatus() {
  text list;
  // Only the value 1 counts as owned. Two owned avatars A and B give "A,B,", with a comma after
  // the last one too.
  for (const auto& key : keys::Avatar)
    if (prefs().get(key) == 1) (list += key.name) += ',';
  snapshot.AvatarsStatus = list;
  return list;
}

void gamemanager::AvatarsStatus(const text& list) {
  std::stringstream in(list);
  std::string piece;
  Prefs store = prefs();
  // One transaction covers the whole list. Pieces without a catalogue key, such as the empty one
  // in "A,,B", are skipped.
  store.transaction([&] {
    while (std::getline(in, piece, ','))
      if (auto key = keys::avatar(piece)) store.set(*key, 1);
  });
}

float gamemanager::ChallengeCurrentScore() const {
  return prefs().get(keys::ChallengeCurrentScore);
}
void gamemanager::ChallengeCurrentScore(int32 value) {
  // A float holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
  prefs().set(keys::ChallengeCurrentScore, static_cast<float>(value));
}

gamemanager::text gamemanager::encode(int32 number) const {
  return integrityTag(number, integrityOffset);
}
gamemanager::text gamemanager::encode2(float number) const {
  return scoreSignature(number);
}

}  // namespace vandrel::game
