/*
 * Keeps the menu's home page and the pages over it from showing together. Builders register the
 * pages, and the canvas's layer signals do the rest: a registered page that opens hides the home
 * page, and the close of the last one brings it back. The open and close methods also do this work
 * directly, which covers objects that are not layers.
 */
#include "game/menus/menu_pages.hpp"

#include <algorithm>

namespace vandrel::game {

namespace {
bool shown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeInHierarchy();
}
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

void MenuPages::onCreate() {
  // Without a Layers parent no signals arrive, and only open and close keep the home page in step.
  auto* layers = object().getInParent<engine::ui::Layers>();
  if (!layers) return;
  layers->opened.add(*this, [this](engine::ui::Layer& layer) {
    if (!isPage(layer)) return;
    setShown(home, false);
    setShown(chestButton, false);
  });
  layers->closed.add(*this, [this](engine::ui::Layer& layer) {
    // A page hidden with the whole menu is not closed: it stays for the menu's next opening.
    if (!isPage(layer) || layer.object().activeSelf() || anyPageShown()) return;
    showHome();
  });
}

// Pages are matched by address, so a handle whose page is gone gives null and matches no layer.
bool MenuPages::isPage(const engine::ui::Layer& layer) const {
  return std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return p.panel.get() == &layer; });
}

void MenuPages::addPage(Panel& page, bool closesWithMenu) {
  pages_.push_back({&page, closesWithMenu});
}

void MenuPages::open(const ObjectRef& page, Sound sound) {
  if (engine::Object* o = page.get()) {
    setShown(home, false);
    setShown(chestButton, false);
    if (auto* layer = o->get<engine::ui::Layer>())
      layer->open();
    else
      o->setActive(true);
  }
  if (sound == Sound::Tap) tapSound();
}

void MenuPages::close(engine::Object& page, Sound sound) {
  if (auto* layer = page.get<engine::ui::Layer>())
    layer->close();
  else
    page.setActive(false);
  // Needed for an object without a layer; after a layer's close it may show the home page a second
  // time, which changes nothing.
  if (!anyPageShown()) showHome();
  if (sound == Sound::Tap) tapSound();
}

void MenuPages::showHome() {
  setShown(home, true);
}

bool MenuPages::homeShown() const {
  return shown(home);
}

bool MenuPages::anyPageShown() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const Page& p) {
    Panel* panel = p.panel.get();
    return panel && panel->isOpen();
  });
}

void MenuPages::closeWithMenu() {
  for (const Page& page : pages_)
    if (page.closesWithMenu)
      if (Panel* p = page.panel.get()) p->close();
}

void MenuPages::tapSound() {
  if (TapAudioEffect) world().instantiate(TapAudioEffect, "TapAudioEffect", glm::vec3(0.0f));
}

}  // namespace vandrel::game
