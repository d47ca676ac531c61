/*
 * Builds a bare screen with a title, a caption and a button that loads build index 0. The first
 * builder only supplies a fixed caption to the second, which does the work.
 */
#include "scenes/coming_soon_scene.hpp"

#include "engine/ui/image.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {
namespace {

// Returns to the start-up scene, which takes the player on from where they stand.
struct BackToStart : engine::Component {
  void back() { world().loadScene(0); }
};

}  // namespace

void buildComingSoonScene(engine::World& world, const std::string& title) {
  buildUnavailableScene(world, title, "این بخش هنوز ساخته نشده است");
}

void buildUnavailableScene(engine::World& world, const std::string& title, const std::string& caption) {
  namespace kit = ui_kit;
  engine::Object& canvas = kit::canvas(world, "UICanvas");
  // The component lives on the canvas, giving the button's listener an owner and access to the
  // world whose scene it changes.
  auto& controller = canvas.add<BackToStart>();
  kit::box(canvas, "Backdrop", {0.5f, 0.5f}, {720.0f, 1280.0f}, {0.0f, 0.0f}, kit::colours::kPitch);
  kit::label(canvas, "Title", title, 64.0f, {0.5f, 0.62f}, {640.0f, 100.0f});
  kit::label(canvas, "Caption", caption, 36.0f, {0.5f, 0.52f}, {640.0f, 80.0f});
  auto& back = kit::button(canvas, "BackBtn", "بازگشت", {0.5f, 0.38f}, {300.0f, 96.0f}, {0.0f, 0.0f});
  back.onClick.add(controller, [&controller] { controller.back(); });
}

}  // namespace vandrel::scenes
