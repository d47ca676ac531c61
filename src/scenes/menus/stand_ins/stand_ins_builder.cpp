/*
 * Turns a `StandIn` value into a finished card: a table gives the texts and the handle to fill,
 * and one routine builds the layer, its closing and its place in the menu's page stack. The
 * openers find the card through that handle, so they need no knowledge of how it was made.
 */
#include "scenes/menus/stand_ins/stand_ins_builder.hpp"

#include <string>

#include "game/menus/menu_pages.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/stand_ins/stand_in_card.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
using ObjectRef = engine::Handle<Object>;
namespace colours = ui_kit::colours;

namespace {

struct Card {
  const char* name;
  const char* heading;
  const char* note;
  // Says which handle of `MenuOpeners` receives the card, so the builder needs no branch per card.
  ObjectRef game::MenuOpeners::*field;
  bool closesWithMenu;  // the menu's play button puts it away too
};

// A new enumerator needs its own case here: the empty result at the end has a null name, and the
// builder makes a std::string from it.
Card cardOf(StandIn which) {
  using S = game::MenuOpeners;
  switch (which) {
    case StandIn::Seasons:
      return {"SeasonsMenuPanel", "فصل‌ها", "نقشه‌ی فصل‌ها", &S::SeasonsMenuPanel, true};
    case StandIn::Medals:
      return {"MedalsPanel", "مدال‌ها", "مدال‌های ضربه‌های دیدنی",
              &S::MedalsPanel, true};
    case StandIn::Setting:
      return {"SettingPanel", "تنظیمات", "صدا، آموزش و اعلان‌ها", &S::SettingPanel, false};
    case StandIn::ProfileComingSoon:
      return {"ProfileComingSoonPanel", "پروفایل", "به‌زودی", &S::ProfileComingSoonPanel, false};
    case StandIn::TotalAvatar:
      return {"TotalAvatar", "آواتارها", "چهره‌ی خودت را انتخاب کن", &S::TotalAvatar,
              false};
    case StandIn::Shop:
      return {"ShopPanel", "فروشگاه", "توپ و کفش طلایی", &S::ShopPanel, true};
    case StandIn::SpecialBalls:
      return {"SpecialBallsMainPanel", "توپ‌های ویژه", "آهسته، سپر و بادکنک",
              &S::SpecialBallsMainPanel, true};
    case StandIn::Challenge:
      return {"ChallengePanel", "چالش‌ها", "چالش‌های این هفته", &S::ChallengePanel,
              false};
  }
  return {};
}

}  // namespace

void buildStandIn(Object& menuPanel, StandIn which, game::MainMenuHandler& menu) {
  Card c = cardOf(which);
  std::string name = c.name;
  layout::Card card = layout::card(menuPanel, name, c.heading);
  ui_kit::label(card.box, name + "Note", c.note, theme::type::kNote, layout::text(card, 200.0f),
                colours::kNote);
  auto& closer = card.layer.add<game::SubPanelClose>();
  game::registerPanel(menu.object(), name, closer);
  closer.stack = menu.panel<game::MenuPages>();
  auto& close = ui_kit::bind(layout::closeButton(card, name + "Close"), closer, &game::SubPanelClose::Close);
  // Closing the shop leads back to the stop that sent the player there.
  if (which == StandIn::Shop) {
    game::MainMenuHandler* canvas = &menu;
    // Added after `Close` is bound, as a second listener on the same button. Only the shop gets
    // it.
    close.onClick.add(menu, [canvas] { canvas->shopClosed(); });
  }
  menu.panel<game::MenuPages>()->addPage(closer, c.closesWithMenu);
  // Writes the card into the handle picked by the table: for `StandIn::Medals` this sets
  // `MedalsPanel` of the openers.
  menu.panel<game::MenuOpeners>()->*c.field = &card.layer;
}

}  // namespace vandrel::scenes
