// The game's synthesised clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/clip_library.hpp"
#include "game/sounds/game_clips.hpp"

using namespace vandrel;
using engine::ClipRef;

TEST(GameClips, EveryClipExistsIsBoundedAndTheyDiffer) {
  engine::ClipLibrary library;
  game::addGameClips(library);
  // Clips are told apart by their frame counts; at least six different lengths are asked for, so
  // some clips may share one.
  std::set<std::size_t> lengths;
  for (const std::string& name : game::gameClipNames()) {
    ClipRef clip = library.get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, engine::ClipLibrary::kSampleRate);
    EXPECT_GT(clip->lengthSeconds(), 0.04) << name;
    float peak = 0.0f;
    for (float s : clip->samples) {
      // Checked for each sample because std::max would keep the old peak when given a NaN, and the
      // peak checks below would miss it.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.3f) << name;  // audible
    EXPECT_EQ(library.get(name), clip) << "made once and kept";
    lengths.insert(clip->frameCount());
  }
  EXPECT_GE(lengths.size(), 6u);
  // An unknown name gives an empty reference, not a default sound.
  EXPECT_FALSE(game::synthesiseClip("trumpet"));
}

// Every run makes the same sounds: the noise is seeded, not drawn from the world.
TEST(GameClips, AreTheSameEveryTime) {
  // Calls the synthesiser twice directly, since the library would hand back the clip it has kept.
  for (const std::string& name : game::gameClipNames())
    EXPECT_EQ(game::synthesiseClip(name)->samples, game::synthesiseClip(name)->samples) << name;
}
