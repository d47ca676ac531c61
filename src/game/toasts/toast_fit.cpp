#include "game/toasts/toast_fit.hpp"

#include <algorithm>

#include "engine/text/font_set.hpp"
#include "engine/text/text_shaper.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::game {

namespace {
// Noto Sans Arabic's line is about 1.7 em; used only when no font could be loaded.
constexpr float kFallbackLineHeight = 1.7f;
// Toasts are few and short-lived; a handful of layouts is plenty.
constexpr std::size_t kCachedLayouts = 8;
}  // namespace

ToastFit::ToastFit() = default;
ToastFit::~ToastFit() = default;

glm::vec2 ToastFit::textSize(const std::string& utf8, float fontSize, float maxWidth) {
  if (!fonts_) {
    fonts_ = std::make_unique<engine::text::FontSet>(engine::text::FontSet::loadDefault());
    shaper_ = std::make_unique<engine::text::TextShaper>(*fonts_, kCachedLayouts);
  }
  engine::text::TextStyle style;
  style.pixelSize = fontSize;
  style.maxWidth = maxWidth;
  style.alignment = engine::text::Alignment::Centre;
  // The direction the label will draw it in.
  style.direction = engine::ui::startsRightToLeft(utf8) ? engine::text::BaseDirection::Rtl
                                                        : engine::text::BaseDirection::Ltr;
  auto layout = shaper_->layout(utf8, style);
  if (layout->lines.empty()) return {maxWidth, fontSize * kFallbackLineHeight};
  float widest = 0.0f;
  for (const engine::text::TextLine& line : layout->lines) widest = std::max(widest, line.width);
  return {std::min(widest, maxWidth), layout->height};
}

}  // namespace vandrel::game
