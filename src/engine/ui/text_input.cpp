/*
 * Holds one line of UTF-8 text and its focus flag. Typing and deletion both end in setText, so the
 * character limit and the change notice are applied in one place. UiSystem decides which entry has
 * the focus: a tap or a disable here asks it to act, and it answers through setFocused.
 */
#include "engine/ui/text_input.hpp"

#include "base/utf8.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::ui {

bool TextInput::isDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'\u06F0' && c <= U'\u06F9') || (c >= U'\u0660' && c <= U'\u0669');
}

std::string TextInput::limited(const std::string& utf8) const {
  if (characterLimit == 0) return utf8;
  auto codePoints = base::decodeUtf8(utf8);
  if (!codePoints) return utf8.substr(0, characterLimit);  // not text: cut bytes, never grow
  if (codePoints->size() > characterLimit) codePoints->resize(characterLimit);
  return base::encodeUtf8(*codePoints);
}

void TextInput::setText(const std::string& utf8) {
  // Compared after the cut: with a limit of 3, setting "abcd" over "abc" notifies nobody.
  std::string before = text_;
  setTextWithoutNotify(utf8);
  if (text_ != before) onValueChanged.invoke(text_);
}

void TextInput::setTextWithoutNotify(const std::string& utf8) {
  text_ = limited(utf8);
}

bool TextInput::type(const std::string& utf8) {
  auto codePoints = base::decodeUtf8(utf8);
  if (!codePoints) return false;
  std::string next = text_;
  // Refused characters use up no room: with limit 3 and text "a", typing "b\ncd" gives "abc".
  std::size_t count = base::countCodePoints(next);
  for (char32_t c : *codePoints) {
    if (characterLimit != 0 && count >= characterLimit) break;
    if (c < 0x20 || c == 0x7F) continue;  // control characters never go into a one-line entry
    if (characterFilter && !characterFilter(c)) continue;
    base::appendUtf8(next, c);
    ++count;
  }
  setText(next);
  return true;
}

void TextInput::erase() {
  auto codePoints = base::decodeUtf8(text_);
  if (!codePoints || codePoints->empty()) {
    // Undecodable text loses one byte instead, so repeated deletes still empty it.
    if (!text_.empty()) setText(text_.substr(0, text_.size() - 1));
    return;
  }
  codePoints->pop_back();
  setText(base::encodeUtf8(*codePoints));
}

void TextInput::pointerDown(glm::vec2) {
  if (!interactable) return;
  world().subsystem<UiSystem>().focus(this);
}

void TextInput::onDisable() {
  // Without this check, hiding an unfocused entry would end another entry's edit.
  if (!focused_) return;
  if (auto* ui = world().findSubsystem<UiSystem>()) ui->blur();
}

void TextInput::setFocused(bool focused, bool notify) {
  if (focused_ == focused) return;
  focused_ = focused;
  if (!focused && notify) onEndEdit.invoke(text_);
}

}  // namespace vandrel::engine::ui
