#pragma once
// The persistent object tagged "Ad": the rewarded-video router `AdAdmin`, its three network
// handlers filled from the settings, the revenue service's activation, and the full-screen canvas
// "AdVideoCanvas" on which the local network's videos play (above every scene, below toasts).

namespace vandrel::engine {
class Object;
class World;
}  // namespace vandrel::engine

namespace vandrel::scenes {

inline constexpr int kAdVideoSortOrder = 900;

// Makes the object once per world and returns it.
engine::Object& ensureAdRouter(engine::World& world);

}  // namespace vandrel::scenes
