/*
 * Decides a label's reading direction: a fixed setting wins, and Auto asks FriBidi about the
 * text's characters.
 */
#include "engine/ui/text_label.hpp"

#include <fribidi.h>

#include "base/utf8.hpp"

namespace vandrel::engine::ui {

bool startsRightToLeft(const std::string& utf8) {
  auto codePoints = base::decodeUtf8(utf8);
  if (!codePoints) return false;
  for (char32_t cp : *codePoints) {
    FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(cp));
    // In "12 abc" the digits and the space are passed over and the "a" decides: left to right.
    if (FRIBIDI_IS_LETTER(type)) return FRIBIDI_IS_RTL(type);
  }
  return false;
}

bool TextLabel::isRightToLeft() const {
  switch (direction) {
    case TextDirection::LeftToRight:
      return false;
    case TextDirection::RightToLeft:
      return true;
    case TextDirection::Auto:
      break;
  }
  return startsRightToLeft(text);
}

}  // namespace vandrel::engine::ui
