#include "scenes/toast_layer.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "game/toasts/toast_presenter.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

namespace kit = ui_kit;

namespace {
// A phone's toast: a dark pill with white text low on the screen, far from the HUD's top bar and
// the play button. On the home page it lies over the bottom row (the gift code) alone, since the
// row above it leaves no room for a pill in between.
constexpr glm::vec4 kPillColour{0.13f, 0.13f, 0.14f, 1.0f};  // opaque: nothing behind shows through the text
constexpr float kFontSize = 30.0f;
}  // namespace

engine::Object& ensureToastLayer(engine::World& world) {
  if (engine::Object* existing = world.find("Toasts")) return *existing;

  auto root = world.createDetached("Toasts");
  auto& presenter = root->add<game::ToastPresenter>();
  engine::Object& layer = root->addChild("ToastCanvas");
  layer.add<engine::ui::Canvas>().sortOrder = kToastSortOrder;
  layer.add<engine::ui::RectTransform>().stretch();

  engine::Object& pill = kit::box(layer, "Toast", {0.5f, 0.0f}, {200.0f, 80.0f}, {0.0f, 0.0f}, kPillColour);
  auto* image = pill.get<engine::ui::Image>();
  image->raycastTarget = false;
  engine::ui::TextLabel& text = kit::label(pill, "ToastText", "", kFontSize, {0.5f, 0.5f}, {120.0f, 40.0f});

  presenter.layer = &layer;
  presenter.pill = pill.get<engine::ui::RectTransform>();
  presenter.pillImage = image;
  presenter.label = &text;
  presenter.pillColour = kPillColour;
  presenter.textColour = kit::colours::kText;
  layer.setActive(false);

  engine::Object& made = world.adopt(std::move(root));
  world.markPersistent(made);
  return made;
}

}  // namespace vandrel::scenes
