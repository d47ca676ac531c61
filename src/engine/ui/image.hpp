#pragma once
// A picture (or a plain colour) filling its rectangle; a filled image shows only a part of
// itself, as progress bars and loudness meters do. RawImage shows a part of a picture given
// by texture coordinates (banners, native-ad views).

#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/graphic.hpp"
#include "engine/ui/picture.hpp"
#include "engine/ui/ui_rect.hpp"

namespace vandrel::engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial };

  Image() : Graphic(true) {}

  glm::vec4 colour{1.0f};
  std::shared_ptr<const Picture> picture;  // none: the colour alone
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Rounds the rectangle's corners (canvas units), for buttons and panels; 0 keeps them square.
  float cornerRadius = 0.0f;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1; a value that is not a number counts as 0.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  RawImage() : Graphic(true) {}

  glm::vec4 colour{1.0f};
  std::shared_ptr<const Picture> picture;
  UiRect uvRect{glm::vec2(0.0f), glm::vec2(1.0f)};
};

}  // namespace vandrel::engine::ui
