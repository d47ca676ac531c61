// SDL2 events as the game sees them, with a window of 360 x 640 points showing the logical
// 720 x 1280 screen (the window's coordinates are doubled).

#include "app/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/log.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace vandrel::app {
namespace {

// Builds SDL events by hand, passes them to SdlInput and checks the effect on the engine world.
// Each test gets its own world and input from the fixture, and send() supplies the two screen
// sizes with every event. Pointer and Back state is read after frame() has ticked the world, while
// typed text, focus, pausing and the quit request are checked straight after send().
constexpr glm::vec2 kWindow{360, 640}, kLogical{720, 1280};

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for a move, button for a press or release.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() : input(world) { base::Log::setStderrEnabled(false); }
  // The stderr switch outlives the fixture, so it is turned back on here for the tests that
  // follow.
  ~SdlInputTest() override { base::Log::setStderrEnabled(true); }
  void send(const SDL_Event& e) { input.handle(e, kWindow, kLogical); }
  // Ticks one 60th of a second first, then returns that frame's events by reference; read them
  // before ticking again.
  const std::vector<engine::PointerEvent>& frame() {
    world.tick(1.0 / 60.0);
    return world.input().pointerEvents();
  }

  // Must stay declared before input, which is constructed from it: members are built in
  // declaration order.
  engine::World world;
  SdlInput input;
};

TEST_F(SdlInputTest, MouseAndFingersBecomePointerEventsOnTheLogicalScreen) {
  send(mouse(SDL_MOUSEMOTION, 10, 10));  // not held: no event
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  send(mouse(SDL_MOUSEMOTION, 110, 210));
  send(mouse(SDL_MOUSEBUTTONUP, 110, 210));
  send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  // Finger positions are fractions of the window, not points: 0.5 of 720 gives x 360 and 0.25 of
  // 1280 gives y 320.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  send(finger);
  const auto& events = frame();
  // Six events went in; the move without a button held and the mouse copy of a touch leave no
  // pointer event.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].phase, engine::PointerEvent::Phase::Down);
  EXPECT_EQ(events[0].position, glm::vec2(200, 400));
  EXPECT_EQ(events[1].phase, engine::PointerEvent::Phase::Move);
  EXPECT_EQ(events[2].phase, engine::PointerEvent::Phase::Up);
  EXPECT_EQ(events[2].position, glm::vec2(220, 420));
  // Finger 3 arrives as pointer 4, one above its SDL id.
  EXPECT_EQ(events[3].id, 4);
  EXPECT_EQ(events[3].position, glm::vec2(360, 320));
}

TEST_F(SdlInputTest, EscapeAndAndroidBackAreTheBackKey) {
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  frame();
  EXPECT_TRUE(world.input().backPressed());
  send(key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // held: the key repeats, Back does not go down again
  frame();
  EXPECT_FALSE(world.input().backPressed());
  EXPECT_TRUE(world.input().backHeld());
  send(key(SDL_KEYUP, SDLK_ESCAPE));
  frame();
  EXPECT_FALSE(world.input().backHeld());
  send(key(SDL_KEYDOWN, SDLK_AC_BACK));
  frame();
  EXPECT_TRUE(world.input().backPressed());
}

TEST_F(SdlInputTest, TypingGoesToTheFocusedEntry) {
  engine::Object& canvas = world.create("Canvas");
  canvas.add<engine::ui::Canvas>();
  engine::Object& field = world.create("NameInput", &canvas);
  field.add<engine::ui::RectTransform>().place({0.5f, 0.5f}, {400, 100});
  auto& entry = field.add<engine::ui::TextInput>();
  world.tick(1.0 / 60.0);
  world.subsystem<engine::ui::UiSystem>().focus(&entry);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The three letters take six bytes in UTF-8 plus the terminator, which fits SDL's fixed text
  // array.
  std::strcpy(text.text.text, "علی");
  send(text);
  send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  // Backspace removes a whole two-byte letter, not a single byte.
  EXPECT_EQ(entry.text(), "عل");
  send(key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_FALSE(entry.focused());
}

TEST_F(SdlInputTest, LosingTheWindowPausesAndQuitIsNoted) {
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(lost);
  EXPECT_EQ(world.timeScale(), 0.0);
  EXPECT_TRUE(world.subsystem<engine::AudioSystem>().paused());
  // Copying keeps the SDL_WINDOWEVENT type, so just the window event code changes.
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(gained);
  EXPECT_EQ(world.timeScale(), 1.0);
  EXPECT_FALSE(world.subsystem<engine::AudioSystem>().paused());
  EXPECT_FALSE(input.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send(quit);
  EXPECT_TRUE(input.quitRequested());
}

}  // namespace
}  // namespace vandrel::app
