/*
 * Turns the enabled canvases into one flat draw list and answers from it: taps are resolved by
 * walking it backwards, and the headless runner's queries read it too. Hierarchy notices mark the
 * cached shape dirty; drawList rebuilds it when next asked and works out the rectangles afresh. A
 * gesture per pointer id lasts from Down to Up and remembers the pressed widget or dragged list,
 * so moves go there and not to whatever lies under the pointer. Keyboard focus is a handle here
 * paired with a flag in the entry, and the two must change together.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layers.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"
#include "platform/services.hpp"

namespace vandrel::engine::ui {

UiSystem::UiSystem(World& world) : Subsystem(world) {
  world.setPointerRouter(this);
  // Canvases enabled before this system was made; from here on they are told of one by one.
  for (Canvas* c : world.findComponents<Canvas>())
    if (c->isActiveAndEnabled()) enabledCanvases_.emplace_back(c);
}

UiSystem::~UiSystem() {
  world().setPointerRouter(nullptr);
}

PictureDownloads& UiSystem::downloads() {
  // The byte cap is read once, here; a later change of the setting does not alter the cap passed
  // in.
  if (!downloads_) {
    auto& services = world().services();
    downloads_ = std::make_unique<PictureDownloads>(
        *services.server, static_cast<std::size_t>(services.settings->integer("net.picture_max_bytes")));
  }
  return *downloads_;
}

// ---------------------------------------------------------------- layout and hit tests

namespace {

// A widget counts even when it is not interactable, so a greyed-out button still stops a tap from
// reaching what lies behind it.
bool isPointerTarget(const Object& o) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  }
  return false;
}

Selectable* widgetAtOrAbove(Object* hit) {
  // The climb lets a tap on a button's caption or icon find the button. It ends at the root
  // canvas, so widgets above that are not considered.
  for (Object* o = hit; o; o = o->parent()) {
    for (Selectable* s : o->getAll<Selectable>())
      if (s->isActiveAndEnabled()) return s;
    if (auto* canvas = o->get<Canvas>(); canvas && canvas->isRoot()) break;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the draw list's shape

void UiSystem::objectChanged(Object& o) {
  if (shapeDirty_) return;
  // The parent is checked because an object that has just joined or been switched on is not in
  // laidOut_ yet, while its parent is. The last test catches a canvas being moved along with an
  // ancestor that is itself outside any canvas.
  if (laidOut_.count(&o) || (o.parent() && laidOut_.count(o.parent())) || holdsCanvasBelow(o))
    shapeDirty_ = true;
}

void UiSystem::componentChanged(Component& c) {
  if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
    Handle<Canvas> h(canvas);
    // Erasing before adding keeps a canvas in the list at most once, however often it reports a
    // change.
    std::erase(enabledCanvases_, h);
    if (canvas->isActiveAndEnabled()) enabledCanvases_.push_back(h);
    shapeDirty_ = true;
    return;
  }
  if (shapeDirty_ || !laidOut_.count(&c.object())) return;
  if (dynamic_cast<RectTransform*>(&c) || dynamic_cast<ScrollList*>(&c)) shapeDirty_ = true;
}

// Whether the object is a canvas's object or lies above one (moving it may change the canvas's
// place or whether it is a root).
bool UiSystem::holdsCanvasBelow(const Object& o) const {
  for (const Handle<Canvas>& h : enabledCanvases_)
    if (const Canvas* c = h.get())
      for (const Object* p = &c->object(); p; p = p->parent())
        if (p == &o) return true;
  return false;
}

void UiSystem::addNode(Object& o, int parent) const {
  // Children refer to their parent by index, not by pointer, because nodes_ may reallocate as the
  // recursion adds to it.
  const int index = static_cast<int>(nodes_.size());
  auto* list = o.get<ScrollList>();
  nodes_.push_back(LayoutNode{&o, parent < 0 ? nullptr : o.get<RectTransform>(), parent,
                              list && list->isActiveAndEnabled()});
  laidOut_.insert(&o);
  // Open layers over their other siblings, by opening; the rest in hierarchy order beneath.
  std::vector<std::pair<std::uint64_t, Object*>> children;
  children.reserve(o.childCount());
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    Object* child = o.child(i);
    if (!child->activeSelf() || child->destroying()) continue;
    std::uint64_t opened = 0;
    for (const Layer* layer : child->getAll<Layer>())
      if (layer->enabled()) opened = std::max(opened, layer->openedAt());
    children.emplace_back(opened, child);
  }
  // Siblings A, B, C with stamps 0, 5, 3 come out as A, C, B, so B is drawn last and lies on top.
  // The sort must be stable, since siblings without an open layer share stamp 0 and have to keep
  // their hierarchy order.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [stamp, child] : children) addNode(*child, index);
}

void UiSystem::rebuildShape() const {
  nodes_.clear();
  canvasNodes_.clear();
  laidOut_.clear();
  std::vector<Canvas*> roots;
  for (const Handle<Canvas>& h : enabledCanvases_)
    if (Canvas* c = h.get(); c && c->isRoot() && c->isActiveAndEnabled() && !c->object().destroying())
      roots.push_back(c);
  // Hierarchy order, as a walk over the scene meets them.
  std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
    return world().visitsBefore(a->object(), b->object());
  });
  for (Canvas* c : roots) {
    // addNode appends a whole subtree in one run, so a start and a count describe a canvas: if
    // nodes_ holds 6 entries and the walk adds 4, the range is first 6, count 4.
    std::size_t first = nodes_.size();
    addNode(c->object(), -1);
    canvasNodes_.push_back(CanvasNodes{c, first, nodes_.size() - first});
  }
  shapeDirty_ = false;
}

const std::vector<DrawEntry>& UiSystem::drawList() const {
  if (shapeDirty_) rebuildShape();
  std::vector<const CanvasNodes*> order;
  order.reserve(canvasNodes_.size());
  for (const CanvasNodes& c : canvasNodes_) order.push_back(&c);
  // The sort order is read on each call, so changing it needs no rebuild. Pointers are sorted
  // instead of canvasNodes_ itself, which stays in hierarchy order and thereby settles ties.
  std::stable_sort(order.begin(), order.end(), [](const CanvasNodes* a, const CanvasNodes* b) {
    return a->canvas->sortOrder < b->canvas->sortOrder;
  });
  const glm::vec2 screen = world().input().screenSize();
  const UiRect wholeScreen{glm::vec2(0.0f), screen};
  nodeRects_.resize(nodes_.size());
  childClips_.resize(nodes_.size());
  drawList_.clear();
  for (const CanvasNodes* c : order) {
    const CanvasScaling scaling = c->canvas->scaling();
    for (std::size_t i = c->first; i < c->first + c->count; ++i) {
      const LayoutNode& node = nodes_[i];
      UiRect rect, clip;
      if (node.parent < 0) {
        rect = scaling.rect(screen);
        clip = wholeScreen;
      } else {
        // The parent's slot is already filled, because a parent precedes its children within the
        // canvas's range.
        const UiRect& parentRect = nodeRects_[node.parent];
        rect = node.rect ? node.rect->rectIn(parentRect) : parentRect;
        clip = childClips_[node.parent];
      }
      UiRect onScreen = scaling.toScreen(rect, screen);
      drawList_.push_back(DrawEntry{node.object, onScreen, clip});
      // The rectangle is kept in canvas units for laying out the children; the entry above holds
      // its screen version. Clips are in screen units throughout.
      nodeRects_[i] = rect;
      // A scroll list narrows the clip of its children but not its own. Nested lists intersect, so
      // an inner row shows only where both views overlap.
      childClips_[i] = node.clipsChildren ? clip.intersect(onScreen) : clip;
    }
  }
  return drawList_;
}

HitResult UiSystem::hitTest(glm::vec2 p) const {
  const std::vector<DrawEntry>& entries = drawList();
  // The last entry drawn is on top, so the search runs from the back and the first match wins.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->clip.contains(p) || !it->screenRect.contains(p) || !isPointerTarget(*it->object)) continue;
    return HitResult{it->object, widgetAtOrAbove(it->object)};
  }
  return {};
}

// ---------------------------------------------------------------- pointer routing

bool UiSystem::routePointer(const PointerEvent& e) {
  switch (e.phase) {
    case PointerEvent::Phase::Down:
      return pointerDown(e);
    case PointerEvent::Phase::Move:
      return pointerMove(e);
    case PointerEvent::Phase::Up:
      return pointerUp(e);
  }
  return false;
}

bool UiSystem::isPressed(const Selectable& widget) const {
  for (const auto& [id, gesture] : gestures_)
    if (gesture.pressed.get() == &widget) return true;
  return false;
}

bool UiSystem::pointerDown(const PointerEvent& e) {
  HitResult h = hitTest(e.position);
  Gesture g;
  g.downAt = e.position;
  // A widget that is not interactable is dropped here, yet the hit still captures the pointer
  // below, so the tap does not fall through to the scene.
  Selectable* widget = h.widget && h.widget->interactable ? h.widget : nullptr;
  // A tap anywhere but on the focused entry ends its edit; a tap on an entry moves the focus.
  if (!dynamic_cast<TextInput*>(widget)) blur();
  if (h.hit) {
    g.captured = true;
    if (auto* list = dynamic_cast<ScrollList*>(widget))
      g.dragging = list;
    else
      g.pressed = widget;
    if (widget) guarded(widget, "pointerDown", [&] { widget->pointerDown(e.position); });
  }
  gestures_[e.id] = g;
  return g.captured;
}

bool UiSystem::pointerMove(const PointerEvent& e) {
  auto it = gestures_.find(e.id);
  // An id without a gesture is one whose Down was not seen or whose gesture a scene load cleared;
  // the event is left to the scene.
  if (it == gestures_.end()) return false;
  Gesture& g = it->second;
  if (ScrollList* list = g.dragging.get()) {
    if (list->isActiveAndEnabled()) guarded(list, "pointerDrag", [&] { list->pointerDrag(e.position); });
    return g.captured;
  }
  Selectable* pressed = g.pressed.get();
  if (!pressed) return g.captured;
  // A widget hidden or disabled while held is cancelled once and forgotten, so the later Up does
  // not click it.
  if (!pressed->isActiveAndEnabled()) {
    guarded(pressed, "pointerCancel", [&] { pressed->pointerCancel(); });
    g.pressed.reset();
    return g.captured;
  }
  bool keepsDrag = false;
  guarded(pressed, "keepsDrag", [&] { keepsDrag = pressed->keepsDrag(); });
  // Such a widget receives each move from the first pixel on, and the enclosing list cannot take
  // the gesture over.
  if (keepsDrag) {
    guarded(pressed, "pointerDrag", [&] { pressed->pointerDrag(e.position); });
    return g.captured;
  }
  // A drag that starts on a row's button scrolls the list instead of clicking the button.
  if (glm::distance(e.position, g.downAt) < kDragThreshold) return g.captured;
  Object* parent = pressed->object().parent();
  ScrollList* list = parent ? parent->getInParent<ScrollList>() : nullptr;
  if (list && list->isActiveAndEnabled() && list->interactable) {
    // The button is cancelled and released before the list takes over, so the gesture has one
    // receiver and the Up cannot click.
    guarded(pressed, "pointerCancel", [&] { pressed->pointerCancel(); });
    g.pressed.reset();
    g.dragging = list;
    guarded(list, "pointerDrag", [&] {
      // The list is given the press point first and the current point second, so the distance
      // covered before the threshold is not lost.
      list->beginDrag(g.downAt);
      list->pointerDrag(e.position);
    });
  }
  return g.captured;
}

bool UiSystem::pointerUp(const PointerEvent& e) {
  auto it = gestures_.find(e.id);
  if (it == gestures_.end()) return false;
  // Copied and erased before the widget is called: isPressed no longer counts this pointer during
  // the click, and a listener that clears gestures_ cannot pull the data away.
  Gesture g = it->second;
  gestures_.erase(it);
  if (Selectable* pressed = g.pressed.get(); pressed && pressed->isActiveAndEnabled()) {
    // Widgets are compared, not rectangles, so a release over something that now covers the button
    // counts as outside.
    bool inside = hitTest(e.position).widget == pressed;
    guarded(pressed, "pointerUp", [&] { pressed->pointerUp(e.position, inside); });
  }
  return g.captured;
}

void UiSystem::beforeSceneLoad() {
  shapeDirty_ = true;
  gestures_.clear();
  // The scene's entries are about to go; an edit cut short by a scene load is not an end of edit.
  if (TextInput* f = focused_.get()) f->setFocused(false, false);
  focused_.reset();
}

// ---------------------------------------------------------------- focus and typed text

TextInput* UiSystem::focusedInput() const {
  TextInput* f = focused_.get();
  return f && f->focused() ? f : nullptr;
}

void UiSystem::focus(TextInput* input) {
  // Focusing the entry that already has the focus must not end and restart its edit.
  if (input && focusedInput() == input) return;
  blur();
  // Tested after blur, because the old entry's listeners may have hidden the new one. Passing null
  // or an inactive entry therefore just ends the current edit.
  if (!input || !input->isActiveAndEnabled()) return;
  focused_ = input;
  input->setFocused(true, false);
}

void UiSystem::blur() {
  TextInput* f = focused_.get();
  focused_.reset();  // first, so that a listener may focus another entry
  if (f) f->setFocused(false, true);
}

bool UiSystem::typeText(const std::string& utf8) {
  TextInput* f = focusedInput();
  if (!f || !f->interactable) return false;
  return f->type(utf8);
}

bool UiSystem::eraseText() {
  TextInput* f = focusedInput();
  if (!f || !f->interactable) return false;
  // The result is true even when the text was already empty: it says that an entry took the key,
  // not that something was deleted.
  f->erase();
  return true;
}

bool UiSystem::submitText() {
  if (!focusedInput()) return false;
  blur();
  return true;
}

// ---------------------------------------------------------------- the headless runner's view

glm::vec2 UiSystem::tapPoint() const {
  if (RectTransform* area = tapArea_.get()) return area->screenRect().center();
  return world().input().screenSize() * 0.5f;
}

static bool isClickable(const Selectable* s) {
  return dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s);
}

Result<PressTarget> UiSystem::pressTarget(std::string_view name) const {
  const std::string who(name);
  std::vector<Selectable*> found;
  for (Object* o : world().findAllNamed(name, true))
    for (Selectable* s : o->getAll<Selectable>())
      if (isClickable(s)) found.push_back(s);
  if (found.empty()) return fail("no button named " + who);
  // Several objects may share the name; the first active widget is taken, and hidden ones matter
  // only when none is active.
  auto active =
      std::find_if(found.begin(), found.end(), [](Selectable* s) { return s->isActiveAndEnabled(); });
  if (active == found.end()) {
    Selectable* s = found.front();
    if (s->object().activeInHierarchy()) return fail(who + "'s button is disabled");
    const Object* hiddenBy = &s->object();
    // The loop runs to the top without stopping, so the outermost switched-off object is named: if
    // both Panel and its child Row are off, a button in Row is reported as hidden by Panel.
    for (const Object* o = &s->object(); o; o = o->parent())
      if (!o->activeSelf()) hiddenBy = o;
    if (hiddenBy == &s->object()) return fail(who + " is hidden");
    return fail(who + " is hidden (" + hiddenBy->name() + " is hidden)");
  }
  Selectable* widget = *active;
  const std::vector<DrawEntry>& entries = drawList();
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const DrawEntry& d) { return d.object == &widget->object(); });
  if (entry == entries.end()) return fail(who + " is not on an active canvas");
  if (!widget->interactable) return fail(who + " is not interactable");
  const DrawEntry place = *entry;  // the hit test below works the list out again
  glm::vec2 point = place.screenRect.center();
  if (place.screenRect.empty()) return fail(who + " has no size");
  // The far edges are outside: on a screen 800 wide, a centre at x = 800 is off it.
  if (!UiRect{glm::vec2(0.0f), world().input().screenSize()}.contains(point))
    return fail(who + " is off the screen");
  if (!place.clip.contains(point)) return fail(who + " is scrolled out of its list's view");
  // The checks above exist to give a precise reason; this one uses the same lookup as a real tap,
  // so what it accepts is what a press would reach.
  HitResult h = hitTest(point);
  if (h.widget != widget)
    return fail(who + " is covered by " + (h.hit ? h.hit->name() : std::string("something")));
  return PressTarget{point, Handle<Selectable>(widget)};
}

void UiSystem::noteClick(const Selectable& widget) {
  lastClicked_ = &widget;
  ++clicks_;
}

std::vector<std::string> UiSystem::visibleNames() const {
  std::vector<std::string> out;
  // Entries are not filtered by clip or size, so rows scrolled out of view are listed too.
  for (const DrawEntry& e : drawList()) out.push_back(e.object->name());
  return out;
}

std::vector<std::pair<std::string, std::string>> UiSystem::visibleTexts() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const DrawEntry& e : drawList())
    for (TextLabel* label : e.object->getAll<TextLabel>())
      if (label->isActiveAndEnabled()) out.emplace_back(e.object->name(), label->text);
  return out;
}

}  // namespace vandrel::engine::ui
