#include "engine/ui/layers.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::ui {

// ---- Layer

void Layer::open() {
  if (isOpen()) {
    // Already open: only its place on top changes.
    openedAt_ = world().subsystem<UiSystem>().nextLayerStamp();
    if (Layers* m = manager()) m->noteOpened(*this);
    return;
  }
  object().setActive(true);
}

void Layer::close() {
  object().setActive(false);
}

void Layer::onEnable() {
  openedAt_ = world().subsystem<UiSystem>().nextLayerStamp();
  if (Layers* m = manager()) m->noteOpened(*this);
}

void Layer::onDisable() {
  if (!world().findSubsystem<UiSystem>()) return;
  world().subsystem<UiSystem>().nextLayerStamp();  // the draw list changes shape
  if (Layers* m = manager()) m->noteClosed(*this);
}

Layers* Layer::manager() const {
  return object().getInParent<Layers>();
}

// ---- Layers

void Layers::noteOpened(Layer& layer) {
  opened.invoke(layer);
}

void Layers::noteClosed(Layer& layer) {
  closed.invoke(layer);
}

Layer* Layers::top() const {
  auto* ui = world().findSubsystem<UiSystem>();
  if (!ui) return nullptr;
  const std::vector<DrawEntry>& entries = ui->drawList();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // A panel's controller is a layer beside the one its card came with: the one that listens wins.
    for (Layer* layer : it->object->getAll<Layer>()) {
      if (!layer->isOpen() || layer->back == Layer::Back::Pass) continue;
      if (layer->object().getInParent<Layers>() != this) break;  // another canvas's
      return layer;
    }
  }
  return nullptr;
}

void Layers::back() {
  Layer* layer = top();
  if (!layer) return nothingOpen.invoke();
  if (layer->back == Layer::Back::Close) layer->onBack();
}

void Layers::onUpdate() {
  if (world().input().backPressed()) back();
}

}  // namespace vandrel::engine::ui
