/*
 * Each update appends the device's new messages to a waiting queue, ages the toast on screen, and
 * starts the next one once none is showing. An empty showing_ means that no toast is up, so show()
 * and hide() change that string together with the layer's active flag. Opacity is recomputed from
 * the elapsed real time, never stepped from its previous value.
 */
#include "game/toasts/toast_presenter.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/toasts/toast_fit.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

// Defined here, where ToastFit is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
ToastPresenter::ToastPresenter() : fit_(std::make_unique<ToastFit>()) {}
ToastPresenter::~ToastPresenter() = default;

void ToastPresenter::onUpdate() {
  if (platform::DeviceServices* device = world().services().device.get())
    for (std::string& text : device->takeToasts())
      if (!text.empty()) waiting_.push_back(std::move(text));  // an empty toast would be a bare pill

  if (!showing_.empty()) {
    shownFor_ += world().time().unscaledDeltaTime;
    if (shownFor_ >= kShownSeconds + kFadeOutSeconds) {
      hide();
    } else {
      // The lower ramp wins: at 0.075 s in is 0.5, between 0.15 s and 2.0 s both are at least 1,
      // and at 2.15 s out is 0.5.
      const double in = shownFor_ / kFadeInSeconds;
      const double out = (kShownSeconds + kFadeOutSeconds - shownFor_) / kFadeOutSeconds;
      setOpacity(static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0)));
    }
  }
  // Tested after the ageing step, so a toast that has just ended is replaced in the same update.
  if (showing_.empty() && !waiting_.empty()) {
    std::string next = std::move(waiting_.front());
    waiting_.pop_front();
    show(std::move(next));
  }
}

void ToastPresenter::show(std::string message) {
  showing_ = std::move(message);
  shownFor_ = 0.0;
  engine::ui::TextLabel* text = label.get();
  engine::ui::RectTransform* box = pill.get();
  if (text && box) {
    text->text = showing_;
    // A little room beyond the measured lines, so the drawn text (shaped at the screen's pixel
    // size) never wraps where the measure did not.
    const glm::vec2 size = fit_->textSize(showing_, text->fontSize, maxTextWidth) + glm::vec2(8.0f, 0.0f);
    if (auto* textRect = text->object().get<engine::ui::RectTransform>()) textRect->sizeDelta = size;
    // Padding counts on both sides: with the defaults, a 208 by 30 text box gives a 280 by 62
    // pill.
    box->sizeDelta = size + 2.0f * padding;
    box->anchoredPosition.y = bottomGap + safeBottomInset();
    if (engine::ui::Image* image = pillImage.get())
      image->cornerRadius = std::min(box->sizeDelta.y * 0.5f, 44.0f);
  }
  setOpacity(0.0f);
  layer.with([](engine::Object& o) { o.setActive(true); });
}

float ToastPresenter::safeBottomInset() const {
  const engine::Object* canvasObject = layer.get();
  const auto* canvas = canvasObject ? canvasObject->get<engine::ui::Canvas>() : nullptr;
  const std::optional<glm::vec4>& safe = world().screen().safeArea;
  if (!canvas || !safe) return 0.0f;
  // Dividing turns screen pixels into canvas units: 48 pixels at a scale of 2 lift the pill by 24.
  return std::max(0.0f, safe->y) / canvas->scaleFactor();
}

void ToastPresenter::hide() {
  showing_.clear();
  layer.with([](engine::Object& o) { o.setActive(false); });
}

void ToastPresenter::setOpacity(float opacity) {
  pillImage.with([&](engine::ui::Image& image) { image.colour = pillColour * glm::vec4(1, 1, 1, opacity); });
  label.with([&](engine::ui::TextLabel& text) { text.colour = textColour * glm::vec4(1, 1, 1, opacity); });
}

}  // namespace vandrel::game
