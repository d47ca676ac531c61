#include "scenes/menus/tutorial/tutorial_builder.hpp"

#include <array>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "game/menus/openers/menu_openers.hpp"
#include "game/menus/tutorial/tutorial_pages.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;

namespace {

// A page teaches one thing; its button either turns to the next page at once or lets play go on
// until the ball turns the page at a tutorial volume.
struct PageText {
  const char* title;
  std::vector<const char*> lines;
  const char* caption;
  bool resumesPlay;
};

// Pages 0 and 1 show when the attempt at map 0 gets ready; 2 and 3 when the ball reaches the
// tutorial volume after its first kicks.
const std::array<PageText, 4>& pageTexts() {
  static const std::array<PageText, 4> pages{{
      {"ضربه بزن",
       {"هر بار روی صفحه بزنی،", "توپ را شوت می‌کنی.",
        "شوت‌ها یکی چپ، یکی راست می‌روند."},
       "ادامه",
       false},
      {"ریتم ضربه‌ها",
       {"تند نزن!", "صبر کن تا توپ آرام شود،", "بعد دوباره بزن."},
       "شروع کن",
       true},
      {"آفرین!",
       {"همین‌طور ادامه بده:", "هر بار که توپ آرام شد،", "دوباره بزن."},
       "ادامه",
       false},
      {"شوت آخر",
       {"نزدیک دروازه «شوت کن!» می‌آید.", "توپ که به منطقهٔ زرد رسید بزن؛",
        "شوت آخر به دروازه می‌رود."},
       "بزن بریم!",
       true},
  }};
  return pages;
}

constexpr glm::vec2 kPageSize{660.0f, 480.0f};
constexpr glm::vec2 kPageAnchor{0.5f, 0.69f};  // under the HUD bar, above the ball

Object& buildPage(Object& parent, int index, const PageText& text, game::TutorialPages& pages) {
  const std::string name = "TutorialPage" + std::to_string(index);
  Object& page = ui_kit::roundedBox(parent, name, layout::Cell{kPageAnchor, kPageSize}, theme::palette::kCard,
                                    theme::radius::kPopup);
  // The title, then one label a line: each line is kept short enough to fit unbroken.
  ui_kit::label(page, name + "Title", text.title, theme::type::kTitle,
                layout::List(35.0f).next(70.0f, 620.0f), theme::palette::kGold);
  layout::List lines(115.0f, 4.0f);
  for (std::size_t i = 0; i < text.lines.size(); ++i)
    ui_kit::label(page, name + "Line" + std::to_string(i), text.lines[i], theme::type::kBody,
                  lines.next(54.0f, 630.0f));
  const char* buttonName = text.resumesPlay ? "TutorialCloseBtn" : "TutorialContinueBtn";
  auto& button = ui_kit::button(page, buttonName, text.caption, layout::bottom({300.0f, 90.0f}, 0.0f, 70.0f));
  if (text.resumesPlay)
    ui_kit::bind(button, pages, &game::TutorialPages::TutorialCloseBtn);
  else
    ui_kit::bind(button, pages, &game::TutorialPages::TutorialPanelContinueBtn);
  page.setActive(false);
  return page;
}

}  // namespace

void buildTutorial(Object& canvas, game::MainMenuHandler& menu) {
  auto& pages = canvas.add<game::TutorialPages>();
  // The backdrop takes the taps that would otherwise kick the frozen ball.
  Object& back = canvas.addChild("TutorialBack");
  back.add<ui::RectTransform>().stretch();
  back.add<ui::Image>().colour = {0.0f, 0.0f, 0.0f, 0.45f};
  back.setActive(false);
  pages.TutorialBack = &back;
  for (std::size_t i = 0; i < pageTexts().size(); ++i)
    pages.TutorialPanel.emplace_back(&buildPage(canvas, static_cast<int>(i), pageTexts()[i], pages));
  pages.openers = menu.panel<game::MenuOpeners>();
  game::registerPanel(menu.object(), "tutorial", pages);
}

}  // namespace vandrel::scenes
