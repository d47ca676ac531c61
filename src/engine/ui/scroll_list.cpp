/*
 * Scrolls by moving the content's anchored position while the view stays put. Drags become canvas
 * units and go through scrollBy; both it and setRowCount end in keepInside, which pulls the
 * content back to the view's edges and switches the cue for further rows.
 */
#include "engine/ui/scroll_list.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"

namespace vandrel::engine::ui {

void ScrollList::placeRow(RectTransform& row, int index) const {
  float at = rowSpacing * static_cast<float>(index);
  // Rows run downwards unless the list is horizontal only. At spacing 100, row 3 sits at y = -300.
  if (vertical || !horizontal) {
    row.anchorMin.y = row.anchorMax.y = 1.0f;
    row.pivot.y = 1.0f;
    row.anchoredPosition.y = -at;
  } else {
    row.anchorMin.x = row.anchorMax.x = 0.0f;
    row.pivot.x = 0.0f;
    row.anchoredPosition.x = at;
  }
}

void ScrollList::setRowCount(int rows) {
  RectTransform* c = content.get();
  if (!c) return;
  float length = rowSpacing * static_cast<float>(std::max(rows, 0));
  // Adding the difference gives the right length whatever the anchors contribute: content 500 long
  // that needs 800 grows its delta by 300.
  if (vertical || !horizontal)
    c->sizeDelta.y += length - c->canvasRect().size().y;
  else
    c->sizeDelta.x += length - c->canvasRect().size().x;
  keepInside();
}

void ScrollList::scrollBy(glm::vec2 delta) {
  RectTransform* c = content.get();
  if (!c) return;
  if (vertical) c->anchoredPosition.y += delta.y;
  if (horizontal) c->anchoredPosition.x += delta.x;
  keepInside();
}

void ScrollList::pointerDrag(glm::vec2 position) {
  auto* rect = object().get<RectTransform>();
  Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  glm::vec2 screenDelta = position - last_;
  last_ = position;
  // Screen y points down and canvas y up, hence the sign: 30 pixels upwards at scale 1.5 move the
  // content up 20 units.
  scrollBy(glm::vec2(screenDelta.x, -screenDelta.y) / scale);
}

glm::vec2 ScrollList::scrollOffset() const {
  RectTransform* c = content.get();
  auto* view = object().get<RectTransform>();
  if (!c || !view) return glm::vec2(0.0f);
  UiRect inner = c->canvasRect(), viewRect = view->canvasRect();
  // With y up, content moved up by 250 reads as y = -250, and content moved left by 250 as x =
  // 250.
  return {viewRect.min.x - inner.min.x, viewRect.max.y - inner.max.y};
}

// Content shorter than the view sits at its start (top or left); longer content covers the view.
void ScrollList::keepInside() {
  RectTransform* c = content.get();
  auto* view = object().get<RectTransform>();
  if (!c || !view) return;
  UiRect r = c->canvasRect(), v = view->canvasRect();
  glm::vec2 shift(0.0f);
  if (r.size().y <= v.size().y)
    shift.y = v.max.y - r.max.y;
  else if (r.max.y < v.max.y)
    shift.y = v.max.y - r.max.y;
  else if (r.min.y > v.min.y)
    shift.y = v.min.y - r.min.y;
  if (r.size().x <= v.size().x)
    shift.x = v.min.x - r.min.x;
  else if (r.min.x > v.min.x)
    shift.x = v.min.x - r.min.x;
  else if (r.max.x < v.max.x)
    shift.x = v.max.x - r.max.x;
  if (vertical) c->anchoredPosition.y += shift.y;
  if (horizontal) c->anchoredPosition.x += shift.x;
  if (Object* cue = moreCue.get()) {
    constexpr float kSlack = 1.0f;  // canvas units: a row flush with the end is not "more"
    // The rectangles were read before the move, so the shift is added here. A view of 0..400 over
    // content at -500..300 shifts by 100; the content then ends at -400, so there is more.
    const bool more = vertical ? r.min.y + shift.y < v.min.y - kSlack : r.max.x + shift.x > v.max.x + kSlack;
    if (cue->activeSelf() != more) cue->setActive(more);
  }
}

}  // namespace vandrel::engine::ui
