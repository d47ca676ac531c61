// The SDL2 sound device and microphone, on SDL's dummy driver (which opens without hardware) and
// on a driver that does not exist (no device at all, as on a machine without sound).

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/log.hpp"
#include "engine/audio/sdl_audio_output.hpp"
#include "engine/audio/sdl_microphone.hpp"

namespace vandrel::engine {
namespace {

class SdlAudioDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    base::Log::setStderrEnabled(false);
    sink_ = base::Log::addSink([this](base::LogLevel, std::string_view area, std::string_view) {
      if (area == "audio") ++audioLines_;
    });
  }
  void TearDown() override {
    base::Log::removeSink(sink_);
    base::Log::setStderrEnabled(true);
    unsetenv("SDL_AUDIODRIVER");
  }
  int sink_ = 0;
  int audioLines_ = 0;
};

TEST_F(SdlAudioDriver, NoDeviceMeansSilentPlayAndOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(SdlAudioOutput::open(), nullptr);
  EXPECT_EQ(audioLines_, 1);
  SdlMicrophone microphone;
  EXPECT_EQ(microphone.start(2.0, 16000, true), nullptr);
  EXPECT_FALSE(microphone.isRecording());
}

TEST_F(SdlAudioDriver, DummyDeviceTakesTheMixAndRecordsSilence) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto output = SdlAudioOutput::open(44100);
  ASSERT_NE(output, nullptr);
  std::vector<float> block(735 * 2, 0.25f);
  for (int i = 0; i < 60; ++i) output->write(block);  // a second at once: the queue limit drops the rest
  EXPECT_GT(output->droppedFrames(), 0u);

  SdlMicrophone microphone;
  ClipRef buffer = microphone.start(1.0, 16000, true);
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(microphone.isRecording());
  microphone.advance(0.1);
  EXPECT_EQ(microphone.position(), 1600u);
  microphone.stop();
  EXPECT_FALSE(microphone.isRecording());
}

}  // namespace
}  // namespace vandrel::engine
