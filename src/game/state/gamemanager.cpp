#include "game/state/gamemanager.hpp"

#include <sstream>

#include "engine/core/world.hpp"
#include "game/state/avatar_catalogue.hpp"
#include "game/state/integrity.hpp"
#include "platform/notifications.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

void gamemanager::onCreate() {
  world().markPersistent(object());
  if (auto& notifications = world().services().notifications) notifications->cancelAllDisplayed();
}

platform::PrefsStore& gamemanager::prefs() const {
  return *object().world().services().prefs;
}

void gamemanager::write(const char* key, int32 value) {
  prefs().setInt(key, value);
}
void gamemanager::write(const char* key, float value) {
  prefs().setFloat(key, value);
}
void gamemanager::write(const char* key, const text& value) {
  prefs().setText(key, value);
}

gamemanager::int32 gamemanager::BestLevel() const {
  return prefs().getInt(kBestLevelKey);
}
void gamemanager::BestLevel(int32 value) {
  writeBestLevel(prefs(), value, integrityOffset);
}
gamemanager::int32 gamemanager::Balls() const {
  return prefs().getInt(kBallsKey);
}
void gamemanager::Balls(int32 value) {
  writeBalls(prefs(), value, integrityOffset);
}
gamemanager::int32 gamemanager::shoes() const {
  return prefs().getInt("GoldenShoes");
}
void gamemanager::GoldenShoes(int32 value) {
  prefs().setInt("GoldenShoes", value);
}

gamemanager::text gamemanager::ActiveAvatr() const {
  return prefs().hasKey("AvatarName") ? prefs().getText("AvatarName") : text(kDefaultAvatar);
}
void gamemanager::ActiveAvatar(const text& value) {
  prefs().setText("AvatarName", value);
}

gamemanager::text gamemanager::AvatarsStatus() {
  text list;
  for (std::string_view id : kAvatarIds)
    if (prefs().getInt(std::string(id)) == 1) (list += id) += ',';
  snapshot.AvatarsStatus = list;
  return list;
}

void gamemanager::AvatarsStatus(const text& list) {
  std::stringstream in(list);
  std::string piece;
  prefs().transaction([&] {
    while (std::getline(in, piece, ','))
      if (isCatalogueAvatar(piece)) prefs().setInt(piece, 1);
  });
}

float gamemanager::ChallengeCurrentScore() const {
  return prefs().getFloat("ChallengeCurrentScore");
}
void gamemanager::ChallengeCurrentScore(int32 value) {
  prefs().setFloat("ChallengeCurrentScore", static_cast<float>(value));
}

gamemanager::text gamemanager::encode(int32 number) const {
  return integrityTag(number, integrityOffset);
}
gamemanager::text gamemanager::encode2(float number) const {
  return scoreSignature(number);
}

}  // namespace vandrel::game
