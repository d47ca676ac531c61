#pragma once
// The device's toasts on screen: each frame it takes the toasts the platform queued and shows
// them one at a time, in the order they came, each for a short toast's time and then a fade. It
// runs on the real-time clock, so a frozen game (the menu holds time at 0) still shows and ends
// them. The layer it shows is its own canvas above every scene's, and it is switched off while no
// toast is up, so a run without toasts has nothing of it on screen.

#include <deque>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

class ToastFit;

class ToastPresenter : public engine::Component {
 public:
  // A phone's short toast, and its fades.
  static constexpr double kShownSeconds = 2.0;
  static constexpr double kFadeInSeconds = 0.15;
  static constexpr double kFadeOutSeconds = 0.3;

  // Filled by the builder.
  engine::Handle<engine::Object> layer;            // the toast canvas
  engine::Handle<engine::ui::RectTransform> pill;  // sized to its text
  engine::Handle<engine::ui::Image> pillImage;
  engine::Handle<engine::ui::TextLabel> label;
  glm::vec4 pillColour{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 textColour{1.0f};
  float maxTextWidth = 560.0f;  // canvas units; longer texts wrap
  glm::vec2 padding{36.0f, 16.0f};
  float bottomGap = 52.0f;  // canvas units above the safe area's bottom edge

  ToastPresenter();
  ~ToastPresenter() override;

  void onUpdate() override;

  // The text on screen, or empty.
  const std::string& showing() const { return showing_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void show(std::string message);
  void hide();
  void setOpacity(float opacity);
  // The height of the screen's bottom strip outside the safe area (a gesture bar), in canvas units.
  float safeBottomInset() const;

  std::deque<std::string> waiting_;
  std::string showing_;
  double shownFor_ = 0.0;  // real seconds
  std::unique_ptr<ToastFit> fit_;
};

}  // namespace vandrel::game
