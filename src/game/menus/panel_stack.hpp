#pragma once
// The layers of the main menu over its home page. Opening a layer hides the home page (and the
// chest button on it); closing one shows the home page again. The stack also routes the Back key
// to the layers that close themselves: the canvas answers Back in the update pass (menu open and
// close), the stack in the late pass, so one press closes one layer and never also the menu behind
// it. Each layer's controller is a `Panel` on the layer's root object.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace vandrel::game {

class Panel : public engine::Component {
 public:
  // The Back key while the layer shows, after the canvas has seen the key.
  virtual void onBack() = 0;
};

class PanelStack : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  enum class Sound { Tap, Quiet };

  ObjectRef home;         // "MainMenuDefault"
  ObjectRef chestButton;  // "chestBtn", hidden with the home page and shown only with the menu's close
  engine::Template TapAudioEffect;

  // Builders register the layers that close on Back, in build order. `closesWithMenu`: the menu's
  // play button puts this layer away too, so it does not greet the next opening of the menu.
  void addLayer(Panel& panel, bool closesWithMenu = false);

  void open(const ObjectRef& layer, Sound sound = Sound::Tap);
  void close(engine::Object& layer, Sound sound = Sound::Tap);
  void showHome();
  bool homeShown() const;
  // Hides the layers registered with `closesWithMenu`.
  void closeWithMenu();
  void tapSound();

  void onLateUpdate() override;

 private:
  struct Layer {
    engine::Handle<Panel> panel;
    bool closesWithMenu;
  };
  std::vector<Layer> layers_;
};

}  // namespace vandrel::game
