#pragma once
// The UI of a world: lays out every active canvas, routes pointer events to widgets before the
// scene sees them, holds the keyboard focus and the picture catalogue, and answers the headless
// runner's questions (what is visible, can this button be pressed).
//
// Draw order: canvases by sort order (ties in hierarchy order); within a canvas a parent draws
// before its children, and siblings draw in hierarchy order except that open layers (ui::Layer,
// engine/ui/layers.hpp) draw over the other siblings in the order they opened. A tap goes to the topmost
// pointer target under it (a widget, or a graphic that blocks), and from there to the nearest widget at or
// above that object; a tap on none reaches the scene.
//
// The draw list's shape (which objects, in which order) is kept until the UI's hierarchy changes:
// an object under a canvas joins, moves, is switched on or off or goes; a canvas, a rectangle or a
// scroll list is added, enabled, disabled or goes. Rectangles are worked out from that shape at
// every use, since layout fields change freely (animations move them every frame).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/input.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/ui/picture_catalogue.hpp"
#include "engine/ui/picture_downloads.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_rect.hpp"

namespace vandrel::engine::ui {

class Canvas;
class ScrollList;
class Selectable;
class TextInput;

// One object in draw order, with its rectangle and the part of the screen it may use.
struct DrawEntry {
  Object* object;
  UiRect screenRect;
  UiRect clip;  // the screen, or the view of the scroll lists it lies in
};

struct HitResult {
  Object* hit = nullptr;         // the topmost pointer target, or nullptr
  Selectable* widget = nullptr;  // the widget that takes the tap, if any
};

// Where the headless runner taps to press a widget.
struct PressTarget {
  glm::vec2 point;
  Handle<Selectable> widget;
};

class UiSystem : public Subsystem, public PointerRouter {
 public:
  // Drags shorter than this (screen pixels) are still taps.
  static constexpr float kDragThreshold = 10.0f;

  explicit UiSystem(World& world);
  ~UiSystem() override;

  bool routePointer(const PointerEvent& event) override;
  void beforeSceneLoad() override;
  void objectChanged(Object& object) override;
  void componentChanged(Component& component) override;

  // Valid until the next call or the next change of the UI.
  const std::vector<DrawEntry>& drawList() const;
  HitResult hitTest(glm::vec2 screenPoint) const;

  // True while a pointer that went down on this widget is still held (its pressed look).
  bool isPressed(const Selectable& widget) const;

  // ---- keyboard focus and typed text
  TextInput* focusedInput() const;
  void focus(TextInput* input);
  // Ends the edit of the focused input (its end-edit listeners hear of it).
  void blur();
  // Typed text for the focused input; false when none has the focus or the text is not UTF-8.
  bool typeText(const std::string& utf8);
  bool eraseText();
  // The Enter key: ends the edit.
  bool submitText();

  // ---- the tap area: where a tap lands that is meant for the scene rather than a widget
  void setTapArea(Handle<RectTransform> area) { tapArea_ = area; }
  // The centre of the tap area, else the centre of the screen.
  glm::vec2 tapPoint() const;

  // ---- for the headless runner
  // The centre of the active widget with a click (button or toggle) on the object named name,
  // when a tap there would reach it; otherwise why it cannot be pressed.
  Result<PressTarget> pressTarget(std::string_view name) const;
  // The widget of the last completed click (its handle stays comparable after it is gone), and
  // how many clicks there were.
  void noteClick(const Selectable& widget);
  Handle<Selectable> lastClicked() const { return lastClicked_; }
  long long clickCount() const { return clicks_; }
  // Names of the objects on active canvases, in draw order.
  std::vector<std::string> visibleNames() const;
  // Object name and text of every label on them, in draw order.
  std::vector<std::pair<std::string, std::string>> visibleTexts() const;

  PictureCatalogue& pictures() { return pictures_; }
  // The run's downloaded pictures (the banners) through the game server link, capped by
  // net.picture_max_bytes; made at first use.
  PictureDownloads& downloads();

  // The next stamp of the layers' opening sequence; the draw list's shape changes with it.
  std::uint64_t nextLayerStamp() {
    shapeDirty_ = true;
    return ++layerStamps_;
  }

 private:
  struct Gesture {
    Handle<Selectable> pressed;
    Handle<ScrollList> dragging;
    glm::vec2 downAt{0.0f};
    bool captured = false;
  };

  // One object of the draw list's shape. Nodes are in draw order, every parent before its children.
  struct LayoutNode {
    Object* object;
    RectTransform* rect;  // nullptr: the parent's rectangle (and always for a canvas root)
    int parent;           // index of the parent node, -1 for a canvas root
    bool clipsChildren;   // an active scroll list: its children show only inside its view
  };
  struct CanvasNodes {
    Canvas* canvas;
    std::size_t first, count;
  };

  bool pointerDown(const PointerEvent& e);
  bool pointerMove(const PointerEvent& e);
  bool pointerUp(const PointerEvent& e);
  void rebuildShape() const;
  void addNode(Object& o, int parent) const;
  bool holdsCanvasBelow(const Object& o) const;

  PictureCatalogue pictures_;
  std::unique_ptr<PictureDownloads> downloads_;
  Handle<RectTransform> tapArea_;
  Handle<TextInput> focused_;
  Handle<Selectable> lastClicked_;
  long long clicks_ = 0;
  std::uint64_t layerStamps_ = 0;
  std::map<int, Gesture> gestures_;

  std::vector<Handle<Canvas>> enabledCanvases_;  // in the world, active and enabled
  mutable bool shapeDirty_ = true;
  mutable std::vector<LayoutNode> nodes_;
  mutable std::vector<CanvasNodes> canvasNodes_;  // in hierarchy order
  mutable std::unordered_set<const Object*> laidOut_;
  mutable std::vector<UiRect> nodeRects_, childClips_;
  mutable std::vector<DrawEntry> drawList_;
};

}  // namespace vandrel::engine::ui
