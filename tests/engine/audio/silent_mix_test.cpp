// With nobody listening the mixer renders nothing, yet every source moves through its clip, ends
// and reports its latest output exactly as with a listening device.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"

using namespace vandrel;
using engine::SoundSource;

namespace {

// A stereo clip at 22050 Hz (played at 44100, so positions fall between frames): left rises,
// right is a sine.
engine::ClipRef stereoClip(std::size_t frames) {
  auto clip = std::make_shared<engine::SoundClip>();
  clip->channels = 2;
  clip->sampleRate = 22050;
  for (std::size_t i = 0; i < frames; ++i) {
    clip->samples.push_back(float(i) / float(frames));
    clip->samples.push_back(std::sin(float(i) * 0.01f));
  }
  return clip;
}

// One game with a looping source whose volume changes and which restarts, and a short sound
// that removes its object when done; listening or not.
struct Game {
  explicit Game(bool listening) {
    if (listening)
      world.subsystem<engine::AudioSystem>().setOutput(std::make_unique<engine::CaptureOutput>());
    loop = &world.create("crowd").add<SoundSource>(stereoClip(5000), engine::SoundSettings{.loop = true});
    shortOne = &world.create("kick").add<SoundSource>(
        stereoClip(3000), engine::SoundSettings{.volume = 0.7f, .removeWhenDone = true});
    loop->play();
    shortOne->play();
  }
  void frame(int i) {
    if (i == 20) loop->setVolume(0.3f);
    if (i == 45) loop->play();  // from the start again, while playing
    world.tick(1.0 / 60.0);
  }
  engine::World world;
  SoundSource* loop;
  SoundSource* shortOne;
};

}  // namespace

TEST(SilentMix, SourcesMoveEndAndReportTheirOutputAsWithADevice) {
  Game heard(true), silent(false);
  engine::Handle<engine::Object> heardKick = &heard.shortOne->object(),
                                 silentKick = &silent.shortOne->object();
  for (int i = 0; i < 90; ++i) {
    heard.frame(i);
    silent.frame(i);
    ASSERT_EQ(heard.loop->time(), silent.loop->time()) << "frame " << i;
    ASSERT_EQ(bool(heardKick), bool(silentKick)) << "the short sound ends in the same frame " << i;
    if (i % 7 == 0)  // asked now and then, as a loudness meter would
      for (int channel : {0, 1}) {
        std::vector<float> a(SoundSource::kOutputHistory), b(SoundSource::kOutputHistory);
        heard.loop->outputData(a, channel);
        silent.loop->outputData(b, channel);
        ASSERT_EQ(a, b) << "frame " << i << ", channel " << channel;
      }
  }
  EXPECT_FALSE(silentKick) << "the short sound did end";
  EXPECT_TRUE(silent.loop->isPlaying());
  // A short look back (less than a frame) also matches.
  std::vector<float> a(100), b(100);
  heard.loop->outputData(a, 1);
  silent.loop->outputData(b, 1);
  EXPECT_EQ(a, b);
}
