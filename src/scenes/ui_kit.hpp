#pragma once
// Small builders for the game's canvases: panels, labels and buttons laid out in the 720 x 1280
// reference canvas, in the theme's look (scenes/ui/theme.hpp). Each widget takes its place as an
// anchor, a size and a position, or as a cell of a layout helper (scenes/ui/layout.hpp).

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "scenes/ui/layout.hpp"
#include "scenes/ui/theme.hpp"

namespace vandrel::scenes::ui_kit {

// The theme's palette under the names the builders use (scenes/ui/theme.hpp).
namespace colours {
using namespace theme::palette;
inline constexpr glm::vec4 kButton = theme::palette::kGold;
inline constexpr glm::vec4 kButtonQuiet = theme::palette::kQuiet;
}  // namespace colours

// The size of a full-screen card on the main canvas.
inline constexpr glm::vec2 kCardSize = theme::size::kCard;

// A root canvas object filling the screen.
engine::Object& canvas(engine::World& world, std::string name, int sortOrder = 0);
// A full-screen layer (dimmed backdrop) holding a centred box; returns the layer. The box is the
// layer's first child, named name + "Box".
engine::Object& modalPanel(engine::Object& parent, std::string name, glm::vec2 boxSize,
                           glm::vec4 boxColour = colours::kPanel);
// A coloured rectangle.
engine::Object& box(engine::Object& parent, std::string name, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position, glm::vec4 colour);
engine::ui::TextLabel& label(engine::Object& parent, std::string name, std::string text, float fontSize,
                             glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
                             glm::vec4 colour = colours::kText);
// A button with a centred caption (a child label named name + "Text"). Callers add their click
// listeners owned by the component that handles them.
engine::ui::Button& button(engine::Object& parent, std::string name, std::string caption, glm::vec2 anchor,
                           glm::vec2 size, glm::vec2 position, glm::vec4 colour = colours::kButton,
                           glm::vec4 textColour = colours::kDarkText);
// The same, placed in a layout cell.
engine::Object& box(engine::Object& parent, std::string name, const layout::Cell& at, glm::vec4 colour);
engine::ui::TextLabel& label(engine::Object& parent, std::string name, std::string text, float fontSize,
                             const layout::Cell& at, glm::vec4 colour = colours::kText);
engine::ui::Button& button(engine::Object& parent, std::string name, std::string caption,
                           const layout::Cell& at, glm::vec4 colour = colours::kButton,
                           glm::vec4 textColour = colours::kDarkText);
// A box with the theme's rounded corners (radius, or half its height when that is less).
engine::Object& roundedBox(engine::Object& parent, std::string name, const layout::Cell& at, glm::vec4 colour,
                           float radius);

// A click listener owned by `owner` that calls one of its operations.
template <typename Owner>
engine::ui::Button& bind(engine::ui::Button& button, Owner& owner, void (Owner::*action)()) {
  button.onClick.add(owner, [&owner, action] { (owner.*action)(); });
  return button;
}

// A round image that taps pass through.
engine::Object& circle(engine::Object& parent, const std::string& name, glm::vec2 anchor, float size,
                       glm::vec2 position, glm::vec4 colour);
// A red mark on a button's upper corner that something new waits behind it; hidden.
engine::Object& newItemMark(engine::Object& button, const std::string& name);
// A full-screen card with its gold title (name + "Title"); the content of a feature goes between the
// title and its close control. Returns the layer (hidden); the card is its first child.
engine::Object& card(engine::Object& parent, const std::string& name, const std::string& heading,
                     glm::vec2 size = kCardSize);
// A popup line over play (rewards, new items), hidden; taps pass through it.
engine::Object& popup(engine::Object& parent, const std::string& name, const std::string& text,
                      glm::vec2 anchor, glm::vec2 size = {460.0f, 120.0f});

// A caption over play: a dark rounded card with one large line (a child label named name +
// "Text"), readable over the pitch, the net and the crowd, centred on its anchor; hidden, and taps
// pass through it.
engine::Object& captionCard(engine::Object& parent, const std::string& name, const std::string& text,
                            glm::vec2 anchor, glm::vec2 size, float fontSize,
                            glm::vec4 textColour = colours::kGold);

}  // namespace vandrel::scenes::ui_kit
