/*
 * Works out where a UI object lies by climbing from it to its root canvas, then applying each
 * rectangle on the way back down. Nothing is cached: canvasRect() and screenRect() repeat that
 * climb on every call, so a changed field shows in the next result.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"

namespace vandrel::engine::ui {

void RectTransform::stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

glm::vec2 RectTransform::offsetMin() const {
  return anchoredPosition - sizeDelta * pivot;
}
glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::setOffsetMin(glm::vec2 offset) {
  // Moves the lower-left corner and leaves the upper-right one alone. With size 100, pivot 0.5 and
  // position 0 the offsets are -50 and 50; setting -30 gives change 20, size 80, position 10, and
  // so offsets -30 and 50.
  glm::vec2 change = offset - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 offset) {
  glm::vec2 change = offset - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
  glm::vec2 lo = parent.min + anchorMin * parent.size();
  glm::vec2 hi = parent.min + anchorMax * parent.size();
  glm::vec2 size = (hi - lo) + sizeDelta;
  // The pivot fraction is used twice, once in the anchor region and once in the final size.
  // Anchors 0 and 1 in a parent 0..200, size delta -20, pivot 0.5: size 180, pivot point 100,
  // result 10..190.
  glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  glm::vec2 min = pivotPoint - size * pivot;
  return UiRect{min, min + size};
}

// A root canvas's object always covers the whole canvas; objects without a rectangle of their
// own are groups that cover their parent's.
static UiRect layout(const Object& o, glm::vec2 screenSize) {
  // The recursion ends here, so a rectangle component on the root canvas's own object has no
  // effect.
  if (auto* canvas = o.get<Canvas>(); canvas && canvas->isRoot()) return canvas->scaling().rect(screenSize);
  if (!o.parent()) return CanvasScaling().rect(screenSize);
  UiRect parent = layout(*o.parent(), screenSize);
  auto* rect = o.get<RectTransform>();
  return rect ? rect->rectIn(parent) : parent;
}

UiRect RectTransform::canvasRect() const {
  return layout(object(), world().input().screenSize());
}

UiRect RectTransform::screenRect() const {
  glm::vec2 screen = world().input().screenSize();
  UiRect r = layout(object(), screen);
  Canvas* canvas = rootCanvas();
  return (canvas ? canvas->scaling() : CanvasScaling()).toScreen(r, screen);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Does not stop at the first canvas, so the topmost one wins over nested ones.
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* c = o->get<Canvas>()) found = c;
  return found;
}

}  // namespace vandrel::engine::ui
