/*
 * Counts a completed click and reports it to the UI system when there is one.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::engine::ui {

void Selectable::countClick() {
  ++clicks_;
  if (auto* ui = world().findSubsystem<UiSystem>()) ui->noteClick(*this);
}

}  // namespace vandrel::engine::ui
