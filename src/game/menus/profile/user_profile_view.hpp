#pragma once
// Another player's public profile, on the main canvas's "Profile" (and a record canvas's
// "ProfilePanel"): the profile answer fills the texts and calls SetInfo().

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text_label.hpp"
#include "game/menus/menu_pages.hpp"
#include "game/net/answer_views.hpp"

namespace vandrel::game {

// The values of the profile answer (net::ProfileFields), as the texts the server sent.
using net::ProfileFields;

class UserProfileView : public Panel, public ProfileFields {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using Label = engine::Handle<engine::ui::TextLabel>;

  ObjectRef ActiveAvatarimg, DefaltAvatarimg;
  Label DisplaynameText, BestLevelText, BestRankText, MedalsCount, ZelvoMedalText, BrantokMedaText,
      TrickyKickText, GoalerRageMedalText, ChallengeCurrentScoreText, NumberOfFriendsText, ChallengeGoldText,
      ChallengeSilverText, ChallengeBronzeText, TourGoldText, TourSilverText, TourBronzeText;
  // The menu stack, and the panel the view was opened over (the profile panel), if any.
  engine::Handle<MenuPages> stack;
  ObjectRef under;

  void onBack() override { BackBTN(); }
  void SetInfo();
  void BackBTN();
  // Back to zero, before an answer fills the fields.
  void clear();
};

}  // namespace vandrel::game
