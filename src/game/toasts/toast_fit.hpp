#pragma once
// How big a toast's text is: shaped with the game's fonts at the canvas's reference size, so the
// pill can hug a short message and wrap a long one. The fonts load the first time a toast shows.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace vandrel::engine::text {
class FontSet;
class TextShaper;
}  // namespace vandrel::engine::text

namespace vandrel::game {

class ToastFit {
 public:
  ToastFit();
  ~ToastFit();
  ToastFit(const ToastFit&) = delete;
  ToastFit& operator=(const ToastFit&) = delete;

  // The text's box in canvas units when wrapped within maxWidth: its widest line and its lines'
  // height. Without fonts, the whole width and one line.
  glm::vec2 textSize(const std::string& utf8, float fontSize, float maxWidth);

 private:
  std::unique_ptr<engine::text::FontSet> fonts_;
  std::unique_ptr<engine::text::TextShaper> shaper_;
};

}  // namespace vandrel::game
