#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scroll_list.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/text_label.hpp"

namespace vandrel::engine::ui {

UiSystem::UiSystem(World& world) : Subsystem(world) {
  world.setPointerRouter(this);
}

UiSystem::~UiSystem() {
  world().setPointerRouter(nullptr);
}

// ---------------------------------------------------------------- layout and hit tests

namespace {

bool isPointerTarget(const Object& o) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  }
  return false;
}

Selectable* widgetAtOrAbove(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    for (Selectable* s : o->getAll<Selectable>())
      if (s->isActiveAndEnabled()) return s;
    if (auto* canvas = o->get<Canvas>(); canvas && canvas->isRoot()) break;
  }
  return nullptr;
}

void layOut(Object& o, const UiRect& rect, const UiRect& clip, const CanvasScaling& scaling, glm::vec2 screen,
            std::vector<DrawEntry>& out) {
  UiRect onScreen = scaling.toScreen(rect, screen);
  out.push_back(DrawEntry{&o, onScreen, clip});
  UiRect childClip = clip;
  if (auto* list = o.get<ScrollList>(); list && list->isActiveAndEnabled())
    childClip = clip.intersect(onScreen);
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    Object* child = o.child(i);
    if (!child->activeSelf() || child->destroying()) continue;
    auto* childRect = child->get<RectTransform>();
    layOut(*child, childRect ? childRect->rectIn(rect) : rect, childClip, scaling, screen, out);
  }
}

}  // namespace

std::vector<DrawEntry> UiSystem::drawList() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : world().findComponents<Canvas>())
    if (c->isRoot() && c->isActiveAndEnabled() && !c->object().destroying()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  glm::vec2 screen = world().input().screenSize();
  std::vector<DrawEntry> out;
  for (Canvas* c : canvases) {
    CanvasScaling scaling = c->scaling();
    layOut(c->object(), scaling.rect(screen), UiRect{glm::vec2(0.0f), screen}, scaling, screen, out);
  }
  return out;
}

HitResult UiSystem::hitTest(glm::vec2 p) const {
  std::vector<DrawEntry> entries = drawList();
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
  Selectable* widget = h.widget && h.widget->interactable ? h.widget : nullptr;
  // A tap anywhere but on the focused entry ends its edit; a tap on an entry moves the focus.
  if (!dynamic_cast<TextInput*>(widget)) blur();
  if (h.hit) {
    g.captured = true;
    if (auto* list = dynamic_cast<ScrollList*>(widget))
      g.dragging = list;
    else
      g.pressed = widget;
    if (widget) widget->pointerDown(e.position);
  }
  gestures_[e.id] = g;
  return g.captured;
}

bool UiSystem::pointerMove(const PointerEvent& e) {
  auto it = gestures_.find(e.id);
  if (it == gestures_.end()) return false;
  Gesture& g = it->second;
  if (ScrollList* list = g.dragging.get()) {
    if (list->isActiveAndEnabled()) list->pointerDrag(e.position);
    return g.captured;
  }
  Selectable* pressed = g.pressed.get();
  if (!pressed) return g.captured;
  if (!pressed->isActiveAndEnabled()) {
    pressed->pointerCancel();
    g.pressed.reset();
    return g.captured;
  }
  if (pressed->keepsDrag()) {
    pressed->pointerDrag(e.position);
    return g.captured;
  }
  // A drag that starts on a row's button scrolls the list instead of clicking the button.
  if (glm::distance(e.position, g.downAt) < kDragThreshold) return g.captured;
  Object* parent = pressed->object().parent();
  ScrollList* list = parent ? parent->getInParent<ScrollList>() : nullptr;
  if (list && list->isActiveAndEnabled() && list->interactable) {
    pressed->pointerCancel();
    g.pressed.reset();
    g.dragging = list;
    list->beginDrag(g.downAt);
    list->pointerDrag(e.position);
  }
  return g.captured;
}

bool UiSystem::pointerUp(const PointerEvent& e) {
  auto it = gestures_.find(e.id);
  if (it == gestures_.end()) return false;
  Gesture g = it->second;
  gestures_.erase(it);
  if (Selectable* pressed = g.pressed.get(); pressed && pressed->isActiveAndEnabled())
    pressed->pointerUp(e.position, hitTest(e.position).widget == pressed);
  return g.captured;
}

void UiSystem::beforeSceneLoad() {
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
  if (input && focusedInput() == input) return;
  blur();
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

std::variant<PressTarget, std::string> UiSystem::pressTarget(std::string_view name) const {
  const std::string who(name);
  std::vector<Selectable*> found;
  world().visit(
      [&](Object& o) {
        if (o.name() == name)
          for (Selectable* s : o.getAll<Selectable>())
            if (isClickable(s)) found.push_back(s);
        return true;
      },
      true);
  if (found.empty()) return "no button named " + who;
  auto active =
      std::find_if(found.begin(), found.end(), [](Selectable* s) { return s->isActiveAndEnabled(); });
  if (active == found.end()) {
    Selectable* s = found.front();
    if (s->object().activeInHierarchy()) return who + "'s button is disabled";
    const Object* hiddenBy = &s->object();
    for (const Object* o = &s->object(); o; o = o->parent())
      if (!o->activeSelf()) hiddenBy = o;
    if (hiddenBy == &s->object()) return who + " is hidden";
    return who + " is hidden (" + hiddenBy->name() + " is hidden)";
  }
  Selectable* widget = *active;
  std::vector<DrawEntry> entries = drawList();
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const DrawEntry& d) { return d.object == &widget->object(); });
  if (entry == entries.end()) return who + " is not on an active canvas";
  if (!widget->interactable) return who + " is not interactable";
  glm::vec2 point = entry->screenRect.center();
  if (entry->screenRect.empty()) return who + " has no size";
  if (!UiRect{glm::vec2(0.0f), world().input().screenSize()}.contains(point))
    return who + " is off the screen";
  if (!entry->clip.contains(point)) return who + " is scrolled out of its list's view";
  HitResult h = hitTest(point);
  if (h.widget != widget) return who + " is covered by " + (h.hit ? h.hit->name() : std::string("something"));
  return PressTarget{point, Handle<Selectable>(widget)};
}

void UiSystem::noteClick(const Selectable& widget) {
  lastClicked_ = &widget;
  ++clicks_;
}

std::vector<std::string> UiSystem::visibleNames() const {
  std::vector<std::string> out;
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
