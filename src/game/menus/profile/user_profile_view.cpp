/*
 * Puts a profile answer's texts on the view's labels and closes the view again. The values are the
 * strings inherited from ProfileFields: a caller resets them with clear(), fills them and calls
 * SetInfo(), which copies them out in one pass.
 */
#include "game/menus/profile/user_profile_view.hpp"

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/menus/menu_pages.hpp"

namespace vandrel::game {

namespace {
void put(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = base::persianDigits(text);
}
long long number(const std::string& text) {
  // Text that is not an integer counts as 0, so one empty medal field does not spoil the sum.
  return base::parseInteger(text).value_or(0);
}
}  // namespace

void UserProfileView::clear() {
  // The cast assigns the inherited values alone and leaves the label and panel handles bound.
  static_cast<ProfileFields&>(*this) = ProfileFields{};
}

void UserProfileView::SetInfo() {
  const bool standard = ActiveAvatar == "Default";
  if (engine::Object* o = DefaltAvatarimg.get()) o->setActive(standard);
  if (engine::Object* o = ActiveAvatarimg.get()) o->setActive(!standard);
  // The name bypasses put(), so digits in it stay as sent.
  if (engine::ui::TextLabel* l = DisplaynameText.get()) l->text = Displayname;
  put(BestLevelText, BestLevel);
  put(BestRankText, BestRank);
  const long long medals =
      number(ZelvoMedal) + number(BrantokMedal) + number(TrickyKick) + number(GoalerRageMedal);
  put(MedalsCount, std::to_string(medals));
  put(ZelvoMedalText, ZelvoMedal);
  put(BrantokMedaText, BrantokMedal);
  put(TrickyKickText, TrickyKick);
  put(GoalerRageMedalText, GoalerRageMedal);
  put(ChallengeCurrentScoreText, ChallengeCurrentScore);
  put(NumberOfFriendsText, NumberOfFriends);
  put(ChallengeGoldText, ChallengeGold);
  put(ChallengeSilverText, ChallengeSilver);
  put(ChallengeBronzeText, ChallengeBronze);
  put(TourGoldText, TourGold);
  put(TourSilverText, TourSilver);
  put(TourBronzeText, TourBronze);
}

void UserProfileView::BackBTN() {
  object().setActive(false);
  engine::Object* below = under.get();
  // A panel still active underneath takes over; home is for when there is none.
  if (below && below->activeSelf()) return;
  if (MenuPages* s = stack.get()) s->showHome();
}

}  // namespace vandrel::game
