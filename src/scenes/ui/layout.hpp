#pragma once
// Layout helpers for panels: rows, columns, grids and lists of cells, and the card with its title
// and close control that most panels are. An arrangement hands out cells (where an item goes in
// its parent); the kit's widgets take a cell in place of an anchor, a size and a position, so a
// panel is written as what it holds, in order, rather than as coordinates:
//
//   layout::Card c = layout::card(menuPanel, "HelpPanel", "راهنما");
//   layout::List list(c.box);
//   ui_kit::label(c.box, "HelpText", "…", theme::type::kBody, list.next(200.0f));
//   layout::closeButton(c, "HelpClose").onClick.add(...);
//
// Rows read right to left, as Persian does: item 0 is the rightmost. Units are those of the
// 720 x 1280 reference canvas.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "scenes/ui/theme.hpp"

namespace vandrel::scenes::layout {

// Where one item goes in its parent: the anchor (a fraction of the parent, also the item's
// pivot), its size and its offset from the anchor.
struct Cell {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 size{0.0f};
  glm::vec2 position{0.0f};
};

// `count` equal cells side by side, right to left, the row centred on `centre` (from `anchor`).
class Row {
 public:
  Row(int count, glm::vec2 cell, float gap = theme::space::kGap, glm::vec2 centre = glm::vec2(0.0f),
      glm::vec2 anchor = {0.5f, 0.5f});
  Cell operator[](int index) const;

 private:
  int count_;
  glm::vec2 cell_;
  float gap_;
  glm::vec2 centre_, anchor_;
};

// `count` equal cells one under another, top first, the column centred on `centre`.
class Column {
 public:
  Column(int count, glm::vec2 cell, float gap = theme::space::kGap, glm::vec2 centre = glm::vec2(0.0f),
         glm::vec2 anchor = {0.5f, 0.5f});
  Cell operator[](int index) const;

 private:
  int count_;
  glm::vec2 cell_;
  float gap_;
  glm::vec2 centre_, anchor_;
};

// Cells in rows of `columns`, right to left and then down; the first row is centred across on
// `first` (from `anchor`): a grid of skins from the top of a card, of buttons about the centre.
class Grid {
 public:
  Grid(int columns, glm::vec2 cell, glm::vec2 gap, glm::vec2 first, glm::vec2 anchor = {0.5f, 1.0f});
  Cell operator[](int index) const;

 private:
  int columns_;
  glm::vec2 cell_, gap_, first_, anchor_;
};

// Items of their own heights stacked down the parent from `top` (below its top edge), `gap`
// apart, each centred across: the body of a card.
class List {
 public:
  explicit List(float top = theme::space::kContentTop, float gap = theme::space::kGap);
  // The next item, `height` high and `width` wide; moves on past it.
  Cell next(float height, float width);
  // Leaves room before the next item.
  void skip(float height) { top_ += height; }
  float used() const { return top_; }

 private:
  float top_, gap_;
};

// A cell at the bottom of a card for its buttons: `size`, its lower edge `bottom` above the card's.
Cell bottom(glm::vec2 size, float x = 0.0f, float bottom = theme::space::kActionsBottom);
// `count` buttons of `size` across the bottom of a card, right to left.
Row actions(int count, glm::vec2 size = theme::size::kPairButton);
// A centred area for a card's text: as wide as the card allows, `height` high, `y` above centre.
struct Card;
Cell text(const Card& card, float height, float y = 0.0f);

// A card: a full-screen layer with a dimmed backdrop holding a centred box with a gold title
// (name + "Title"). The layer is hidden until opened; the box ("name" + "Box") takes the content.
struct Card {
  engine::Object& layer;
  engine::Object& box;
  glm::vec2 size;
};
Card card(engine::Object& parent, const std::string& name, const std::string& heading,
          glm::vec2 size = theme::size::kCard);
// The card's way back, centred at its bottom in the quiet colour; callers add the click.
engine::ui::Button& closeButton(const Card& card, const std::string& name,
                                const std::string& caption = "بازگشت", glm::vec2 size = theme::size::kButton);

}  // namespace vandrel::scenes::layout
