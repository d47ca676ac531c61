#pragma once
// The layers of a canvas: the panels, cards, pages and popups that open over what is already
// there. One rule holds for all of them, on every canvas:
//
// - Draw order follows opening order: among siblings, the open layers draw over the others, the
//   last opened on top (and so take the taps first). Objects that are not layers keep their
//   build order beneath them.
// - One Back press goes to the topmost open layer that listens to it, and to nothing else. With
//   no such layer open, the canvas's own rule runs (`Layers::nothingOpen`).
//
// A layer is open while its object is active in the hierarchy, whoever switched it on: `open`
// and `close` are the way to do it, and a plain show or hide keeps the rule too.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/listeners.hpp"

namespace vandrel::engine {
class Object;
}

namespace vandrel::engine::ui {

class Layers;

class Layer : public Component {
 public:
  enum class Back {
    Close,  // the key closes it (`onBack`)
    Keep,   // the key is spent on it and it stays: a blocking panel, a message that wants its button
    Pass,   // the key goes by it to the layer below: popups, marks, anything without a way back
  };
  Back back = Back::Close;

  // Shows the layer over its open siblings (again on top when it was already open).
  void open();
  // Hides it; the canvas hears of it.
  void close();
  bool isOpen() const { return isActiveAndEnabled(); }
  // When it last opened, in the UI's opening sequence (0: never).
  std::uint64_t openedAt() const { return openedAt_; }

  // The Back key reached this open layer (only with Back::Close). Closes it; a panel's controller
  // steps back inside itself first where it has more to close.
  virtual void onBack() { close(); }

  void onEnable() override;
  void onDisable() override;

 private:
  Layers* manager() const;
  std::uint64_t openedAt_ = 0;
};

// On a canvas's root object: routes the Back key to the canvas's layers.
class Layers : public Component {
 public:
  // The Back key found no open layer that listens: the canvas's own rule (open the menu in play,
  // the record menu's table).
  Listeners<> nothingOpen;
  // A layer under this canvas opened or closed (after the fact).
  Listeners<Layer&> opened, closed;

  // The topmost open layer that takes the Back key (Close or Keep), or nullptr.
  Layer* top() const;
  // One Back press, as the key does it.
  void back();

  void onUpdate() override;

 private:
  friend class Layer;
  void noteOpened(Layer& layer);
  void noteClosed(Layer& layer);
};

}  // namespace vandrel::engine::ui
