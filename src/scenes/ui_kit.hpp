#pragma once
// Small builders for the game's canvases: panels, labels and buttons laid out in the 720 x 1280
// reference canvas, with the game's colours.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::scenes::ui_kit {

namespace colours {
inline constexpr glm::vec4 kPitch{0.09f, 0.42f, 0.20f, 1.0f};
inline constexpr glm::vec4 kPanel{0.06f, 0.10f, 0.16f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kButton{0.97f, 0.71f, 0.11f, 1.0f};
inline constexpr glm::vec4 kButtonQuiet{0.30f, 0.36f, 0.45f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDarkText{0.08f, 0.08f, 0.10f, 1.0f};
inline constexpr glm::vec4 kWarning{1.0f, 0.42f, 0.36f, 1.0f};
}  // namespace colours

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

}  // namespace vandrel::scenes::ui_kit
