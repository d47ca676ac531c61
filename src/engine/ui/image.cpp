/*
 * Stores an image's fill amount, testing for NaN first because clamping would not reliably remove
 * it.
 */
#include "engine/ui/image.hpp"

#include <cmath>

namespace vandrel::engine::ui {

void Image::setFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : glm::clamp(amount, 0.0f, 1.0f);
}

}  // namespace vandrel::engine::ui
