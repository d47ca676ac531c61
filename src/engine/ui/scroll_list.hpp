#pragma once
// A view onto content larger than itself. Dragging moves the content, which never leaves a gap
// at either end; what lies outside the view is clipped (it neither shows nor takes taps). Rows
// are placed by index, one row spacing apart from the top (or the left) of the content.

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace vandrel::engine::ui {

class ScrollList : public Selectable {
 public:
  Handle<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  float rowSpacing = 100.0f;  // canvas units
  // Shown while rows lie past the view's end (below, or right), so a cut row reads as "more".
  Handle<Object> moreCue;

  // Puts a row (a child of the content) at its place: row 0 at the content's top edge.
  void placeRow(RectTransform& row, int index) const;
  // Makes the content just long enough for this many rows.
  void setRowCount(int rows);
  // Moves the content by a distance in canvas units (y up), kept within its limits.
  void scrollBy(glm::vec2 canvasDelta);
  // How far the content is scrolled from its start, in canvas units.
  glm::vec2 scrollOffset() const;

  void pointerDown(glm::vec2 position) override { last_ = position; }
  void pointerDrag(glm::vec2 position) override;
  void beginDrag(glm::vec2 from) { last_ = from; }

 private:
  void keepInside();
  glm::vec2 last_{0.0f};
};

}  // namespace vandrel::engine::ui
