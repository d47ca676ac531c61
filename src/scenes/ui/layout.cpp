#include "scenes/ui/layout.hpp"

#include "scenes/ui_kit.hpp"

namespace vandrel::scenes::layout {

namespace {
// The offset of item `index` of `count` along a line of cells `step` apart, centred on 0.
float along(int index, int count, float step) {
  return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * step;
}
}  // namespace

Row::Row(int count, glm::vec2 cell, float gap, glm::vec2 centre, glm::vec2 anchor)
    : count_(count), cell_(cell), gap_(gap), centre_(centre), anchor_(anchor) {}

Cell Row::operator[](int index) const {
  // Right to left: item 0 at the right end.
  return {anchor_, cell_, centre_ + glm::vec2(-along(index, count_, cell_.x + gap_), 0.0f)};
}

Column::Column(int count, glm::vec2 cell, float gap, glm::vec2 centre, glm::vec2 anchor)
    : count_(count), cell_(cell), gap_(gap), centre_(centre), anchor_(anchor) {}

Cell Column::operator[](int index) const {
  return {anchor_, cell_, centre_ + glm::vec2(0.0f, -along(index, count_, cell_.y + gap_))};
}

Grid::Grid(int columns, glm::vec2 cell, glm::vec2 gap, glm::vec2 first, glm::vec2 anchor)
    : columns_(columns), cell_(cell), gap_(gap), first_(first), anchor_(anchor) {}

Cell Grid::operator[](int index) const {
  const int column = index % columns_, row = index / columns_;
  const float x = -along(column, columns_, cell_.x + gap_.x);
  const float y = -static_cast<float>(row) * (cell_.y + gap_.y);
  return {anchor_, cell_, first_ + glm::vec2(x, y)};
}

List::List(float top, float gap) : top_(top), gap_(gap) {}

Cell List::next(float height, float width) {
  // Anchor and pivot at the top centre: the position is where the item's top edge goes.
  Cell c{{0.5f, 1.0f}, {width, height}, {0.0f, -top_}};
  top_ += height + gap_;
  return c;
}

Cell bottom(glm::vec2 size, float x, float bottomCentre) {
  return {{0.5f, 0.0f}, size, {x, bottomCentre}};
}

Row actions(int count, glm::vec2 size) {
  return Row(count, size, 2.0f * theme::space::kGap, {0.0f, theme::space::kActionsBottom}, {0.5f, 0.0f});
}

Cell text(const Card& card, float height, float y) {
  return {{0.5f, 0.5f}, {card.size.x - 2.0f * theme::space::kEdge, height}, {0.0f, y}};
}

Card card(engine::Object& parent, const std::string& name, const std::string& heading, glm::vec2 size) {
  engine::Object& layer = ui_kit::card(parent, name, heading, size);
  return {layer, *layer.child(0), size};
}

engine::ui::Button& closeButton(const Card& card, const std::string& name, const std::string& caption,
                                glm::vec2 size) {
  return ui_kit::button(card.box, name, caption, bottom(size), theme::palette::kQuiet, theme::palette::kText);
}

}  // namespace vandrel::scenes::layout
