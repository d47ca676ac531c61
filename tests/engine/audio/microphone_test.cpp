// The microphone seam, the WAV microphone and the WAV reader.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/audio/wav_microphone.hpp"
#include "engine/core/world.hpp"
#include "wav_fixture.hpp"

using namespace vandrel;
using engine::SoundClip;
using engine::WavMicrophone;
using test::pcm16;
using test::TempWav;
using test::wavFile;

namespace {

// A mono 16-bit recording whose sample i is (i + 1) * 10: every position can be told apart.
std::vector<std::int16_t> countingSamples(int frames) {
  // Values must fit 16 bits, so at most 3276 frames can be asked for: sample 3275 is 32760, and
  // the next would exceed 32767.
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i + 1) * 10);
  return s;
}
// The float expected for sample i of the recording, on the reader's scale, where 32768 stands for
// 1.0.
float counting(int i) {
  return float((i + 1) * 10) / 32768.0f;
}

std::unique_ptr<WavMicrophone> countingMicrophone(int frames, int rate, double startDelay = 0.0) {
  // The arguments of wavFile are the format code, channels, rate, bits per sample and data. The
  // microphone is built from bytes in memory, so no file is needed.
  auto parsed = engine::parseWav(wavFile(1, 1, rate, 16, pcm16(countingSamples(frames))).bytes);
  return std::make_unique<WavMicrophone>(parsed.value(), startDelay);
}

}  // namespace

TEST(WavMicrophone, ReturnsTheFileSamplesAtTheRightPositionsLooping) {
  // 1000 frames at 8000 Hz last 0.125 s, longer than the 400-frame buffer below, so the recording
  // has to wrap.
  TempWav file("counting.wav", wavFile(1, 1, 8000, 16, pcm16(countingSamples(1000))).bytes);
  auto opened = WavMicrophone::fromFile(file.path(), 0.0);
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto& mic = *opened.value();
  EXPECT_DOUBLE_EQ(mic.fileSeconds(), 0.125);

  engine::ClipRef buffer = mic.start(0.05, 8000, true);  // 400 frames
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->frameCount(), 400u);
  EXPECT_TRUE(mic.isRecording());

  // 0.025 s at 8000 Hz are 200 frames.
  mic.advance(0.025);
  EXPECT_EQ(mic.position(), 200u);
  std::vector<float> got(200);
  ASSERT_EQ(mic.read(got, 0), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(got[static_cast<std::size_t>(i)], counting(i)) << i;

  // 500 frames have now been written, and 500 - 400 = 100. Slots 0 to 99 hold file samples 400 to
  // 499, while slots 100 to 399 still hold the first pass.
  mic.advance(0.0375);  // 300 more frames: the writing wraps to position 100
  EXPECT_EQ(mic.position(), 100u);
  EXPECT_TRUE(mic.isRecording());
  std::vector<float> all(400);
  mic.read(all, 0);
  for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(all[static_cast<std::size_t>(i)], counting(400 + i)) << i;
  for (int i = 100; i < 400; ++i) ASSERT_FLOAT_EQ(all[static_cast<std::size_t>(i)], counting(i)) << i;

  // Reading across the end wraps around too.
  std::vector<float> across(4);
  // Reads slots 398, 399, 0 and 1. Slot 0 was overwritten in the second pass, so the third value
  // is file sample 400.
  mic.read(across, 398);
  EXPECT_FLOAT_EQ(across[0], counting(398));
  EXPECT_FLOAT_EQ(across[2], counting(400));

  // 800 more frames make 1300, but the file has only 1000; the last 300 are written as zeros, with
  // no jump back to the top of the file.
  mic.advance(0.1);  // past the end of the file: silence is written
  std::vector<float> tail(1);
  // Adding 399 modulo 400 steps back one slot to the newest sample without taking an unsigned
  // position below zero.
  mic.read(tail, (mic.position() + 399) % 400);
  EXPECT_EQ(tail[0], 0.0f);

  mic.stop();
  EXPECT_FALSE(mic.isRecording());
  // Stopping keeps the position, and later time must not move it.
  std::size_t frozen = mic.position();
  mic.advance(0.1);
  EXPECT_EQ(mic.position(), frozen);
}

TEST(WavMicrophone, WithoutLoopRecordingStopsWhenTheBufferIsFull) {
  auto mic = countingMicrophone(1000, 8000);
  ASSERT_TRUE(mic->start(0.01, 8000, false));  // 80 frames
  // Twice the time the buffer needs. Slot 79 must still hold sample 79; a recording that wrapped
  // would have put sample 159 there.
  mic->advance(0.02);
  EXPECT_FALSE(mic->isRecording());
  std::vector<float> got(80);
  mic->read(got, 0);
  EXPECT_FLOAT_EQ(got[79], counting(79));
}

TEST(WavMicrophone, StartsAfterItsDelayAndResamplesToTheRecordingRate) {
  auto mic = countingMicrophone(1000, 16000, 0.1);
  ASSERT_TRUE(mic->start(1.0, 8000, true));
  mic->advance(0.05);
  // An accepted start counts as recording at once, even though no sample arrives until the delay
  // is over. recordingStarted() tells the two stages apart.
  EXPECT_TRUE(mic->isRecording());
  EXPECT_FALSE(mic->recordingStarted());
  EXPECT_EQ(mic->position(), 0u);
  // 0.11 s in all, of which 0.01 s lies past the delay: 80 frames at 8000 Hz.
  mic->advance(0.06);  // 0.01 s past the delay
  EXPECT_TRUE(mic->recordingStarted());
  ASSERT_EQ(mic->position(), 80u);
  std::vector<float> got(80);
  mic->read(got, 0);
  // The file runs at twice the recording rate, so frame i falls exactly on file sample 2i and
  // needs no blending.
  for (int i = 0; i < 80; ++i) ASSERT_FLOAT_EQ(got[static_cast<std::size_t>(i)], counting(2 * i)) << i;

  // A new start begins at the top of the file again.
  ASSERT_TRUE(mic->start(1.0, 16000, true));
  // Long enough to get through the 0.1 s delay a second time.
  mic->advance(0.2);
  std::vector<float> first(1);
  mic->read(first, 0);
  EXPECT_FLOAT_EQ(first[0], counting(0));
}

TEST(WavMicrophone, BadRequestsAndTheNullMicrophoneDoNotStart) {
  auto mic = countingMicrophone(100, 8000);
  // The refused requests are a length of zero, a rate of zero, an hour-long buffer and a length
  // that is not a number. The last needs care, since NaN makes an ordinary comparison such as
  // "seconds <= 0" false.
  EXPECT_FALSE(mic->start(0.0, 44100, true));
  EXPECT_FALSE(mic->start(10.0, 0, true));
  EXPECT_FALSE(mic->start(3600.0, 44100, true));
  EXPECT_FALSE(mic->start(std::numeric_limits<double>::quiet_NaN(), 44100, true));
  EXPECT_FALSE(mic->isRecording());

  engine::NullMicrophone none;
  EXPECT_FALSE(none.start(10.0, 44100, true));
  none.advance(1.0);
  EXPECT_FALSE(none.isRecording());
  EXPECT_FALSE(none.recordingStarted());
  EXPECT_EQ(none.position(), 0u);
}

TEST(WavMicrophone, RecordingPlaysThroughASourceWhoseOutputCanBeMeasured) {
  engine::World world;
  auto& audio = world.subsystem<engine::AudioSystem>();
  EXPECT_FALSE(audio.microphone().start(10, 44100, true)) << "no microphone by default";

  // A steady "shout" of amplitude 0.25 for one second.
  std::vector<std::int16_t> shout(44100, 8192);
  audio.setMicrophone(std::make_unique<WavMicrophone>(
      engine::parseWav(wavFile(1, 1, 44100, 16, pcm16(shout)).bytes).value()));
  auto& source = world.create("ball").add<engine::SoundSource>();
  // The source gets the live recording buffer as its clip, so it plays what the microphone goes on
  // writing there.
  source.setClip(audio.microphone().start(10, 44100, true));
  source.settings().loop = true;
  source.setMute(true);
  int frames = 0;
  // Ticking the world is what moves the microphone on. The limit of 60 frames keeps the test from
  // hanging if recording never begins.
  while (!audio.microphone().recordingStarted() && frames < 60) {
    world.tick(1.0 / 60);
    ++frames;
  }
  ASSERT_TRUE(audio.microphone().recordingStarted());
  // Playback begins only once samples arrive, so it follows behind the writing position and does
  // not read slots that are still empty.
  source.play();
  source.setMute(false);
  for (int i = 0; i < 10; ++i) world.tick(1.0 / 60);
  std::vector<float> out(256);
  source.outputData(out, 0);
  float sum = 0.0f;
  for (float v : out) sum += std::fabs(v);
  // The signal is constant, so the mean of its absolute values equals its amplitude.
  EXPECT_NEAR(sum / 256.0f, 0.25f, 1e-4);
}

TEST(WavFile, ReadsPcmFloatStereoAndExtensibleFiles) {
  auto pcm = engine::parseWav(wavFile(1, 1, 22050, 16, pcm16({0, 16384, -32768, 32767})).bytes);
  ASSERT_TRUE(pcm.ok()) << pcm.error();
  const SoundClip& p = pcm.value();
  EXPECT_EQ(p.sampleRate, 22050);
  ASSERT_EQ(p.samples.size(), 4u);
  EXPECT_FLOAT_EQ(p.samples[1], 0.5f);
  // 16-bit samples are divided by 32768, so the lowest value gives exactly -1 and 16384 gives 0.5.
  EXPECT_FLOAT_EQ(p.samples[2], -1.0f);

  test::WavBytes floats;
  // Interleaved, these are two stereo frames: (0.25, -0.5) and (2.0, NaN).
  for (float f : {0.25f, -0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()}) floats.f32(f);
  auto stereo = engine::parseWav(wavFile(3, 2, 48000, 32, floats.bytes).bytes);
  ASSERT_TRUE(stereo.ok()) << stereo.error();
  const SoundClip& s = stereo.value();
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.frameCount(), 2u);
  EXPECT_FLOAT_EQ(s.at(0, 1), -0.5f);
  EXPECT_FLOAT_EQ(s.at(1, 0), 1.0f);  // clamped
  EXPECT_FLOAT_EQ(s.at(1, 1), 0.0f);  // not a number reads as silence

  // A stereo microphone file is heard as the mean of its channels.
  WavMicrophone mic(s, 0.0);
  ASSERT_TRUE(mic.start(1.0, 48000, true));
  // One frame of recording: (0.25 - 0.5) / 2 = -0.125.
  mic.advance(1.0 / 48000);
  std::vector<float> first(1);
  mic.read(first, 0);
  EXPECT_FLOAT_EQ(first[0], -0.125f);

  // Extensible header (fmt of 40 bytes, sub-format PCM) and an odd-sized chunk before the data.
  test::WavBytes ext;
  ext.tag("RIFF");
  ext.u32(0);  // patched below
  ext.tag("WAVE");
  ext.tag("LIST");
  // The size leaves out the pad byte. A reader that skips only 3 bytes would look for the next tag
  // one byte too early and miss "fmt ".
  ext.u32(3);
  ext.bytes.insert(ext.bytes.end(), {'a', 'b', 'c', 0});  // pad byte
  ext.tag("fmt ");
  ext.u32(40);
  // Marks the extensible form, in which the real format code is at the start of the sub-format
  // further down.
  ext.u16(0xFFFE);
  ext.u16(1);
  ext.u32(8000);
  ext.u32(16000);
  ext.u16(2);
  ext.u16(16);
  // Size of the extension: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format make 22.
  // With the 18 bytes up to here that gives the 40 declared above.
  ext.u16(22);
  ext.u16(16);
  ext.u32(4);
  ext.u16(1);  // sub-format GUID starts with the format code
  // Fills the sub-format up to 16 bytes after its 2-byte code.
  for (int i = 0; i < 14; ++i) ext.bytes.push_back(0);
  ext.tag("data");
  ext.u32(4);
  ext.u16(100);
  ext.u16(200);
  // The RIFF size does not count the tag and the size field themselves, 8 bytes together. It is
  // known only now and is written low byte first at offset 4.
  std::uint32_t riff = static_cast<std::uint32_t>(ext.bytes.size() - 8);
  for (int i = 0; i < 4; ++i) ext.bytes[4 + static_cast<std::size_t>(i)] = std::uint8_t(riff >> (8 * i));
  auto e = engine::parseWav(ext.bytes);
  ASSERT_TRUE(e.ok()) << e.error();
  EXPECT_EQ(e.value().samples.size(), 2u);

  // What encodeWav16 writes reads back.
  auto again = engine::parseWav(engine::encodeWav16(p));
  ASSERT_TRUE(again.ok());
  EXPECT_NEAR(again.value().samples[1], 0.5f, 1e-4);
}

TEST(WavFile, RejectsDamagedAndUnsupportedFilesWithAReason) {
  auto good = wavFile(1, 1, 8000, 16, pcm16({1, 2, 3, 4})).bytes;
  auto truncated = good;
  truncated.resize(truncated.size() - 3);  // the data chunk now claims more than the file holds
  auto noData = good;
  // 12 bytes of RIFF header and 24 of fmt chunk remain, so the file ends just before the data
  // chunk.
  noData.resize(36);
  auto dataFirst = test::WavBytes{};
  dataFirst.tag("RIFF");
  dataFirst.u32(16);
  dataFirst.tag("WAVE");
  dataFirst.tag("data");
  dataFirst.u32(0);
  auto shortFmt = good;
  shortFmt[16] = 12;  // fmt size 12
  auto badAlign = good;
  // Offset 32 holds the block size, which is 2 for one 16-bit channel; 3 contradicts the other
  // fields.
  badAlign[32] = 3;

  // Each row names a text its error must contain, so a file refused for some other reason still
  // fails the test.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* mentions;
  } cases[] = {
      {"empty", {}, "RIFF"},
      {"not a wave", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "RIFF"},
      {"truncated data", truncated, "past the end"},
      {"no data chunk", noData, "no data"},
      {"data before fmt", dataFirst.bytes, "fmt"},
      {"short fmt", shortFmt, "fmt"},
      {"8-bit", wavFile(1, 1, 8000, 8, {1, 2}).bytes, "8 bits"},
      {"24-bit float", wavFile(3, 1, 8000, 24, {1, 2, 3}).bytes, "24 bits"},
      {"three channels", wavFile(1, 3, 8000, 16, pcm16({1, 2, 3})).bytes, "channel"},
      {"zero rate", wavFile(1, 1, 0, 16, pcm16({1})).bytes, "rate"},
      {"compressed", wavFile(2, 1, 8000, 16, pcm16({1})).bytes, "format 2"},
      {"block size", badAlign, "block"},
  };
  for (const Case& c : cases) {
    auto r = engine::parseWav(c.bytes);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.error().find(c.mentions), std::string::npos) << c.what << ": " << r.error();
  }

  auto missing = WavMicrophone::fromFile("/nonexistent/shout.wav");
  ASSERT_FALSE(missing.ok());
  // The message has to contain the path, so that a user can tell which file could not be opened.
  EXPECT_NE(missing.error().find("/nonexistent/shout.wav"), std::string::npos);
  // A WAV with a header but no samples gives the microphone nothing to play, so opening it fails.
  TempWav empty("empty.wav", wavFile(1, 1, 8000, 16, {}).bytes);
  EXPECT_FALSE(WavMicrophone::fromFile(empty.path()).ok());
}
