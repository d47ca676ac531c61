#pragma once
// The toast layer: the persistent "Toasts" object with its presenter, and under it the
// "ToastCanvas" (drawn above every scene's canvas, hidden while no toast is up) holding the pill
// "Toast" and its label "ToastText". Taps pass through all of it to the game.

namespace vandrel::engine {
class Object;
class World;
}  // namespace vandrel::engine

namespace vandrel::scenes {

// Above every other canvas of the game (they all use 0).
inline constexpr int kToastSortOrder = 1000;

// Makes the layer once per world; a later call (the start-up scene loaded again) returns the
// layer that exists.
engine::Object& ensureToastLayer(engine::World& world);

}  // namespace vandrel::scenes
