#pragma once
// The main menu's home page "MainMenuDefault" and the pages that open over it (sub-panels, cards,
// the quit confirmation). A page is a layer of the canvas (engine/ui/layers.hpp): while any page
// shows, the home page and the chest button are hidden; when the last one closes, whoever closed
// it, the home page shows again (the chest button waits for the menu's close). Opening and
// closing go through the layer, so draw order and the Back key follow the canvas's one rule.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layers.hpp"

namespace vandrel::game {

// A panel with a controller: a layer whose controller may answer the Back key itself.
using Panel = engine::ui::Layer;

class MenuPages : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  enum class Sound { Tap, Quiet };

  ObjectRef home;         // "MainMenuDefault"
  ObjectRef chestButton;  // "chestBtn", hidden with the home page and shown only with the menu's close
  engine::Template TapAudioEffect;

  // Builders register the menu's pages, in build order. `closesWithMenu`: the menu's play button
  // puts this page away too, so it does not greet the next opening of the menu.
  void addPage(Panel& page, bool closesWithMenu = false);

  // Opens a page (or any layer) over the home page; an object without a layer is only shown.
  void open(const ObjectRef& page, Sound sound = Sound::Tap);
  void close(engine::Object& page, Sound sound = Sound::Tap);
  void showHome();
  bool homeShown() const;
  bool anyPageShown() const;
  // Closes the pages registered with `closesWithMenu`.
  void closeWithMenu();
  void tapSound();

  void onCreate() override;

 private:
  struct Page {
    engine::Handle<Panel> panel;
    bool closesWithMenu;
  };
  bool isPage(const engine::ui::Layer& layer) const;
  std::vector<Page> pages_;
};

}  // namespace vandrel::game
