#include "scenes/menus/tutorial/tutorial_builder.hpp"

#include <array>
#include <string>

#include "engine/ui/image.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

using engine::Object;
namespace ui = engine::ui;

void buildTutorial(Object& canvas, game::MainMenuHandler& menu) {
  Object& tutorial = canvas.addChild("TutorialBack");
  tutorial.add<ui::RectTransform>().stretch();
  auto& shade = tutorial.add<ui::Image>();
  shade.colour = {0.0f, 0.0f, 0.0f, 0.35f};
  shade.raycastTarget = false;  // the tutorial asks for taps on the pitch
  auto& pages = tutorial.add<game::TutorialPages>();
  const std::array<const char*, 2> texts{"برای شوت روی صفحه بزن",
                                         "هر ضربه توپ را به سمت دیگر می‌برد"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Object& page = ui_kit::popup(tutorial, "TutorialPage" + std::to_string(i), texts[i], {0.5f, 0.55f},
                                 {640.0f, 160.0f});
    pages.TutorialPanel.emplace_back(&page);
  }
  ui_kit::bind(
      ui_kit::button(tutorial, "TutorialContinueBtn", "ادامه", {0.5f, 0.3f}, {280.0f, 96.0f}, {0.0f, 0.0f}),
      pages, &game::TutorialPages::TutorialPanelContinueBtn);
  tutorial.setActive(false);
  menu.tutorial = &pages;
}

}  // namespace vandrel::scenes
