#include "scenes/ui_kit.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layers.hpp"

namespace vandrel::scenes::ui_kit {

using engine::Object;
namespace ui = engine::ui;

namespace {
constexpr float kButtonCornerRadius = theme::radius::kButton;
constexpr float kPanelCornerRadius = theme::radius::kCard;
}  // namespace

Object& canvas(engine::World& world, std::string name, int sortOrder) {
  // Assembled detached and adopted last, so the object enters the world with its Canvas and
  // full-screen rectangle already on it.
  auto root = world.createDetached(std::move(name));
  auto& c = root->add<ui::Canvas>();
  c.sortOrder = sortOrder;
  root->add<ui::RectTransform>().stretch();
  return world.adopt(std::move(root));
}

Object& box(Object& parent, std::string name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
            glm::vec4 colour) {
  Object& o = parent.addChild(std::move(name));
  o.add<ui::RectTransform>().place(anchor, size, position);
  // The builders on top of box read this Image back with get and use it without a null test, so
  // box must keep adding one.
  o.add<ui::Image>().colour = colour;
  return o;
}

Object& modalPanel(Object& parent, std::string name, glm::vec2 boxSize, glm::vec4 boxColour) {
  std::string boxName = name + "Box";
  Object& layer = parent.addChild(std::move(name));
  layer.add<ui::RectTransform>().stretch();
  layer.add<ui::Image>().colour = colours::kDim;  // blocks taps to what lies behind
  // Drawn over its siblings once opened; the Back key goes by it unless its controller takes it.
  layer.add<ui::Layer>().back = ui::Layer::Back::Pass;
  Object& panel = box(layer, std::move(boxName), {0.5f, 0.5f}, boxSize, {0.0f, 0.0f}, boxColour);
  panel.get<ui::Image>()->cornerRadius = kPanelCornerRadius;
  return layer;
}

Object& box(Object& parent, std::string name, const layout::Cell& at, glm::vec4 colour) {
  return box(parent, std::move(name), at.anchor, at.size, at.position, colour);
}

Object& roundedBox(Object& parent, std::string name, const layout::Cell& at, glm::vec4 colour, float radius) {
  Object& o = box(parent, std::move(name), at, colour);
  o.get<ui::Image>()->cornerRadius = std::min(radius, at.size.y * 0.5f);
  return o;
}

ui::TextLabel& label(Object& parent, std::string name, std::string text, float fontSize,
                     const layout::Cell& at, glm::vec4 colour) {
  return label(parent, std::move(name), std::move(text), fontSize, at.anchor, at.size, at.position, colour);
}

ui::Button& button(Object& parent, std::string name, std::string caption, const layout::Cell& at,
                   glm::vec4 colour, glm::vec4 textColour) {
  return button(parent, std::move(name), std::move(caption), at.anchor, at.size, at.position, colour,
                textColour);
}

ui::TextLabel& label(Object& parent, std::string name, std::string text, float fontSize, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, glm::vec4 colour) {
  Object& o = parent.addChild(std::move(name));
  o.add<ui::RectTransform>().place(anchor, size, position);
  auto& l = o.add<ui::TextLabel>();
  l.text = std::move(text);
  l.fontSize = fontSize;
  l.colour = colour;
  return l;
}

ui::Button& button(Object& parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position, glm::vec4 colour, glm::vec4 textColour) {
  std::string captionName = name + "Text";
  Object& o = box(parent, std::move(name), anchor, size, position, colour);
  o.get<ui::Image>()->cornerRadius = std::min(kButtonCornerRadius, size.y * 0.5f);
  auto& b = o.add<ui::Button>();
  auto& text = label(o, std::move(captionName), std::move(caption), size.y * theme::type::kCaptionOfHeight,
                     {0.5f, 0.5f}, size);
  text.colour = textColour;
  return b;
}

Object& circle(Object& parent, const std::string& name, glm::vec2 anchor, float size, glm::vec2 position,
               glm::vec4 colour) {
  Object& o = box(parent, name, anchor, {size, size}, position, colour);
  auto* image = o.get<ui::Image>();
  image->cornerRadius = size / 2.0f;
  image->raycastTarget = false;
  return o;
}

Object& newItemMark(Object& button, const std::string& name) {
  Object& mark = circle(button, name, {0.0f, 1.0f}, 34.0f, {8.0f, -8.0f}, colours::kRed);
  label(mark, name + "Text", "!", 24.0f, {0.5f, 0.5f}, {34.0f, 34.0f});
  mark.setActive(false);
  return mark;
}

Object& card(Object& parent, const std::string& name, const std::string& heading, glm::vec2 size) {
  Object& layer = modalPanel(parent, name, size, colours::kCard);
  // The title's top edge sits kTitleTop below the card's.
  label(*layer.child(0), name + "Title", heading, theme::type::kTitle, {0.5f, 1.0f}, theme::size::kTitle,
        {0.0f, -theme::space::kTitleTop}, colours::kGold);
  layer.setActive(false);
  return layer;
}

Object& popup(Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
              glm::vec2 size) {
  Object& o = box(parent, name, anchor, size, {0.0f, 0.0f}, colours::kCard);
  auto* image = o.get<ui::Image>();
  image->cornerRadius = theme::radius::kPopup;
  image->raycastTarget = false;
  o.add<ui::Layer>().back = ui::Layer::Back::Pass;  // over what opened before it, never in Back's way
  label(o, name + "Text", text, 46.0f, {0.5f, 0.5f}, size, {0.0f, 0.0f}, colours::kGold);
  o.setActive(false);
  return o;
}

Object& captionCard(Object& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 size, float fontSize, glm::vec4 textColour) {
  // Opaque: the pale net, the crowd and the goal's burst must not show through the letters.
  Object& o = box(parent, name, anchor, size, {0.0f, 0.0f}, colours::kCard);
  // Set after box has placed the rectangle, so that this pivot is the one that stays and the card
  // is centred on its anchor.
  o.get<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  auto* image = o.get<ui::Image>();
  image->cornerRadius = std::min(kPanelCornerRadius, size.y * 0.5f);
  image->raycastTarget = false;
  label(o, name + "Text", text, fontSize, {0.5f, 0.5f}, size, {0.0f, 0.0f}, textColour);
  o.setActive(false);
  return o;
}

}  // namespace vandrel::scenes::ui_kit
