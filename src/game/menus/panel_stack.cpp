/*
 * Swaps the menu's home page for a layer and back, and hands a Back press to the layers that show.
 * Builders register the layers first; on a press the late pass gathers the showing ones before it
 * calls any, so a handler can show or hide layers without changing who is asked.
 */
#include "game/menus/panel_stack.hpp"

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

void PanelStack::addLayer(Panel& panel, bool closesWithMenu) {
  layers_.push_back({&panel, closesWithMenu});
}

void PanelStack::open(const ObjectRef& layer, Sound sound) {
  setShown(home, false);
  setShown(chestButton, false);
  setShown(layer, true);
  if (sound == Sound::Tap) tapSound();
}

void PanelStack::close(engine::Object& layer, Sound sound) {
  layer.setActive(false);
  // open() hid the chest button too, but this brings back the home page alone.
  showHome();
  if (sound == Sound::Tap) tapSound();
}

void PanelStack::showHome() {
  setShown(home, true);
}

bool PanelStack::homeShown() const {
  return shown(home);
}

void PanelStack::closeWithMenu() {
  for (const Layer& layer : layers_)
    if (layer.closesWithMenu)
      if (Panel* p = layer.panel.get()) p->object().setActive(false);
}

void PanelStack::tapSound() {
  if (TapAudioEffect) world().instantiate(TapAudioEffect, "TapAudioEffect", glm::vec3(0.0f));
}

void PanelStack::onLateUpdate() {
  if (!world().input().backPressed()) return;
  // Only the layers that showed when the key came: a layer shown by another's Back waits.
  std::vector<engine::Handle<Panel>> showing;
  for (const Layer& layer : layers_)
    if (Panel* p = layer.panel.get(); p && p->isActiveAndEnabled()) showing.push_back(p);
  // Each handle is resolved and checked again, since one layer's onBack() may have hidden or
  // destroyed another gathered layer.
  for (const auto& h : showing)
    if (Panel* p = h.get(); p && p->isActiveAndEnabled()) p->onBack();
}

}  // namespace vandrel::game
