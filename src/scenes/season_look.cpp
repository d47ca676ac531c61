#include "scenes/season_look.hpp"

#include <array>

namespace vandrel::scenes {

namespace {

// Every season keeps the grass readable (two close greens or a tinted turf) and gives blocks a
// colour far from it, so what ends an attempt stands out on a small screen.
constexpr std::array<SeasonLook, 8> kLooks{{
    // 1: a bright spring afternoon.
    {{0.15f, 0.52f, 0.21f, 1},
     {0.20f, 0.60f, 0.26f, 1},
     {0.88f, 0.20f, 0.18f, 1},
     {0.62f, 0.62f, 0.68f, 1},
     {0.30f, 0.36f, 0.48f, 1},
     {0.45f, 0.70f, 0.95f, 1},
     {1.00f, 0.98f, 0.92f},
     1.00f,
     {0.85f, 0.15f, 0.15f, 1},
     {0.90f, 0.25f, 0.25f, 1},
     {0.95f, 0.95f, 0.95f, 1}},
    // 2: summer, warm light.
    {{0.22f, 0.55f, 0.16f, 1},
     {0.30f, 0.63f, 0.20f, 1},
     {0.15f, 0.35f, 0.85f, 1},
     {0.75f, 0.66f, 0.52f, 1},
     {0.45f, 0.32f, 0.22f, 1},
     {0.55f, 0.78f, 0.98f, 1},
     {1.00f, 0.92f, 0.78f},
     1.05f,
     {0.15f, 0.35f, 0.85f, 1},
     {0.20f, 0.40f, 0.90f, 1},
     {0.95f, 0.85f, 0.20f, 1}},
    // 3: autumn, golden; the turf stays green enough under the warm light.
    {{0.26f, 0.46f, 0.14f, 1},
     {0.33f, 0.54f, 0.18f, 1},
     {0.55f, 0.20f, 0.60f, 1},
     {0.60f, 0.45f, 0.30f, 1},
     {0.42f, 0.25f, 0.15f, 1},
     {0.92f, 0.72f, 0.48f, 1},
     {1.00f, 0.82f, 0.60f},
     1.00f,
     {0.55f, 0.20f, 0.60f, 1},
     {0.95f, 0.55f, 0.10f, 1},
     {0.55f, 0.20f, 0.60f, 1}},
    // 4: a grey winter day, cold light. The sky is also the haze far off: a steel blue rather than
    // a pale grey keeps the pitch from washing out, and the grass is a full green, not teal.
    {{0.12f, 0.40f, 0.18f, 1},
     {0.17f, 0.48f, 0.23f, 1},
     {0.95f, 0.55f, 0.10f, 1},
     {0.80f, 0.85f, 0.90f, 1},
     {0.35f, 0.40f, 0.45f, 1},
     {0.50f, 0.60f, 0.72f, 1},
     {0.90f, 0.95f, 1.00f},
     0.95f,
     {0.95f, 0.55f, 0.10f, 1},
     {0.20f, 0.45f, 0.80f, 1},
     {0.95f, 0.95f, 0.95f, 1}},
    // 5: dusk, pink sky.
    {{0.14f, 0.45f, 0.24f, 1},
     {0.19f, 0.52f, 0.30f, 1},
     {0.95f, 0.85f, 0.15f, 1},
     {0.55f, 0.45f, 0.60f, 1},
     {0.32f, 0.22f, 0.38f, 1},
     {0.85f, 0.55f, 0.62f, 1},
     {1.00f, 0.75f, 0.65f},
     0.95f,
     {0.95f, 0.85f, 0.15f, 1},
     {0.90f, 0.40f, 0.60f, 1},
     {0.95f, 0.85f, 0.20f, 1}},
    // 6: a night match under floodlights.
    {{0.10f, 0.40f, 0.20f, 1},
     {0.14f, 0.48f, 0.25f, 1},
     {0.95f, 0.25f, 0.55f, 1},
     {0.40f, 0.45f, 0.55f, 1},
     {0.16f, 0.18f, 0.26f, 1},
     {0.08f, 0.10f, 0.22f, 1},
     {0.85f, 0.90f, 1.00f},
     1.15f,
     {0.95f, 0.25f, 0.55f, 1},
     {0.30f, 0.85f, 0.95f, 1},
     {0.95f, 0.25f, 0.55f, 1}},
    // 7: a desert cup, sandy turf, kept darker than the sand so blocks and lines stand out.
    {{0.30f, 0.47f, 0.16f, 1},
     {0.37f, 0.54f, 0.20f, 1},
     {0.10f, 0.55f, 0.60f, 1},
     {0.85f, 0.72f, 0.50f, 1},
     {0.70f, 0.55f, 0.35f, 1},
     {0.98f, 0.85f, 0.62f, 1},
     {1.00f, 0.90f, 0.70f},
     1.00f,
     {0.10f, 0.55f, 0.60f, 1},
     {0.95f, 0.95f, 0.90f, 1},
     {0.10f, 0.55f, 0.60f, 1}},
    // 8: the final, a gold-lit night. Gold is the markers' colour (gate bars, button pads, stars)
    // and the shirts', so the blocks are a bright sky blue.
    {{0.12f, 0.42f, 0.20f, 1},
     {0.17f, 0.50f, 0.26f, 1},
     {0.20f, 0.62f, 0.98f, 1},
     {0.30f, 0.30f, 0.35f, 1},
     {0.20f, 0.16f, 0.12f, 1},
     {0.12f, 0.08f, 0.16f, 1},
     {1.00f, 0.88f, 0.60f},
     1.15f,
     {0.92f, 0.72f, 0.15f, 1},
     {0.92f, 0.72f, 0.15f, 1},
     {0.95f, 0.95f, 0.95f, 1}},
}};

}  // namespace

const SeasonLook& seasonLook(int season) {
  int i = ((season - 1) % int(kLooks.size()) + int(kLooks.size())) % int(kLooks.size());
  return kLooks[std::size_t(i)];
}

}  // namespace vandrel::scenes
