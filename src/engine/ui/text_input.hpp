#pragma once
// A one-line text entry. A tap on it takes the keyboard focus; typed text arrives through the UI
// system (the window's text input, or a test). The edit ends on submit, on a tap elsewhere, or
// when the input is hidden; the end-edit listeners then hear the final text.

#include <functional>
#include <string>

#include "engine/ui/listeners.hpp"
#include "engine/ui/selectable.hpp"

namespace vandrel::engine::ui {

// Which on-screen keyboard a phone should offer; the desktop ignores it.
enum class KeyboardHint { Default, Numeric, Phone };

class TextInput : public Selectable {
 public:
  Listeners<const std::string&> onValueChanged;
  Listeners<const std::string&> onEndEdit;
  // Typed characters it refuses are dropped; the rest of the typed text still goes in.
  std::function<bool(char32_t)> characterFilter;
  // In characters (code points); 0 means no limit.
  std::size_t characterLimit = 0;
  KeyboardHint keyboard = KeyboardHint::Default;

  const std::string& text() const { return text_; }
  // Cut to the character limit; the value-changed listeners hear of a change.
  void setText(const std::string& utf8);
  void setTextWithoutNotify(const std::string& utf8);
  bool focused() const { return focused_; }

  // Typed text: filtered and limited per character. False when the bytes are not UTF-8 (nothing
  // is added then).
  bool type(const std::string& utf8);
  // Deletes the last character.
  void erase();

  // ASCII digits and the Persian and Arabic-Indic ones, for numeric entries.
  static bool isDigit(char32_t c);

  void pointerDown(glm::vec2 position) override;
  void onDisable() override;

 private:
  friend class UiSystem;
  void setFocused(bool focused, bool notify);
  std::string limited(const std::string& utf8) const;

  std::string text_;
  bool focused_ = false;
};

}  // namespace vandrel::engine::ui
