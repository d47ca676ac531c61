/*
 * Turns SDL events, one at a time, into engine input. Pointer and Back events are queued on the
 * world's input, while text and editing keys go straight to the UI system. Focus and background
 * events go to focus_, and a quit request only sets a flag that the caller's loop has to read.
 * mouseHeld_ carries the left button's state from one event to the next.
 */
#include "app/sdl_input.hpp"

#include <SDL.h>

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::app {

using engine::PointerEvent;

void SdlInput::handle(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 logicalSize) {
  engine::Input& input = world_.input();
  auto toLogical = [&](float x, float y) {
    // With a 360x640 window and a 720x1280 screen, (100, 50) becomes (200, 100). The floor of 1
    // avoids dividing by zero for a window without size.
    return glm::vec2(x, y) * logicalSize / glm::max(windowSize, glm::vec2(1.0f));
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        focus_.focusLost(world_);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        focus_.focusGained(world_);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      focus_.focusLost(world_);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      focus_.focusGained(world_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events; SDL's mouse copies of them would tap twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
      input.queuePointer({0, mouseHeld_ ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                          toLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      // Without the button held this is hovering, which would be a Move with no Down before it.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      input.queuePointer({0, PointerEvent::Phase::Move,
                          toLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                                        : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                                 : PointerEvent::Phase::Move;
      // Finger positions are fractions of the window; ids start at 1, as 0 is the mouse.
      input.queuePointer({static_cast<int>(e.tfinger.fingerId % 1000000) + 1, phase,
                          glm::vec2(e.tfinger.x, e.tfinger.y) * logicalSize});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode key = e.key.keysym.sym;
      auto& ui = world_.subsystem<engine::ui::UiSystem>();
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        // A held key repeats its down event, and only the first may count as a Back. Backspace
        // below lets repeats through, so holding it keeps erasing.
        if (!e.key.repeat) input.queueBack(down);
      } else if (down && key == SDLK_BACKSPACE) {
        ui.eraseText();
      } else if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        ui.submitText();
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Characters come from here and not from key downs, as SDL has already applied the keyboard
      // layout and input method.
      world_.subsystem<engine::ui::UiSystem>().typeText(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace vandrel::app
