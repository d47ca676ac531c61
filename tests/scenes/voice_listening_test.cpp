// Listening in the voice scene through a microphone that hears a recording: a shout kicks with
// the band of its loudest moment and fills the bar, silence kicks nothing, the measured source
// never plays the shout back, and a microphone that never starts gives the start menu back.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/wav_microphone.hpp"
#include "engine/ui/text_label.hpp"
#include "game/modes/voice/voice_move.hpp"
#include "play_fixture.hpp"

using namespace vandrel;

namespace {

// A second of a square wave of the given amplitude (the level is amplitude x 100), then the end.
engine::SoundClip shout(float amplitude, double seconds = 1.0) {
  engine::SoundClip clip;
  clip.sampleRate = 44100;
  clip.samples.resize(static_cast<std::size_t>(44100 * seconds));
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = (i / 50) % 2 ? amplitude : -amplitude;
  return clip;
}

class VoiceListening : public ::testing::Test {
 protected:
  void hear(const engine::SoundClip& clip, double startDelay = engine::WavMicrophone::kDefaultStartDelay) {
    w.setBalls(10);
    w.loadScene("VoiceMode");
    w.world().subsystem<engine::AudioSystem>().setMicrophone(
        std::make_unique<engine::WavMicrophone>(clip, startDelay));
  }
  game::VoiceMove& move() { return *w.world().find("ball")->get<game::VoiceMove>(); }
  bool menuShown() { return move().mainmenu.get()->activeSelf(); }
  playtest::PlayWorld w;
};

}  // namespace

TEST_F(VoiceListening, AShoutKicksWithTheBandOfItsPeakAndFillsTheBar) {
  hear(shout(0.1f));  // level 10: the middle band, the window worth 5
  move().PlayScreem();
  EXPECT_FALSE(menuShown());
  bool everAudible = false;
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    everAudible |= move()._audio.get()->isPlaying() && !move()._audio.get()->settings().mute;
  }
  EXPECT_FALSE(everAudible) << "the recording is measured, never played back";
  EXPECT_TRUE(move().screamFlag) << "still shouting";
  EXPECT_NEAR(move().loudness, 10.0f, 0.5f);
  EXPECT_NEAR(move().VoiceBar.get()->fillAmount(), 10.0f / 13.0f, 0.05f);
  w.run(1.0);  // the file ends: the drop ends the shout
  EXPECT_FALSE(move().screamFlag);
  EXPECT_TRUE(move().kickPending());
  EXPECT_EQ(w.prefs().getInt("TryCount"), 1);
  w.run(4.0);
  EXPECT_EQ(w.balls(), 15);
  EXPECT_TRUE(w.tagsMatch());
}

TEST_F(VoiceListening, SilenceKicksNothingAndAQuietShoutGivesTheButtonBack) {
  hear(shout(0.0f));
  move().PlayScreem();
  w.run(5.0);
  EXPECT_TRUE(move().screamFlag) << "still waiting for a shout";
  EXPECT_FALSE(move().kickPending());
  EXPECT_EQ(move().VoiceBar.get()->fillAmount(), 0.0f);

  hear(shout(0.02f));  // level 2: below every band, and never 5 below its peak: SecScream ends it
  move().PlayScreem();
  w.run(move().SecScream + 1.0);
  EXPECT_FALSE(move().screamFlag);
  EXPECT_FALSE(move().kickPending());
  EXPECT_TRUE(menuShown()) << "the shout button is back";
  EXPECT_EQ(w.prefs().getInt("TryCount"), 1) << "a first try counts the shout";
  EXPECT_EQ(w.balls(), 10);
}

TEST_F(VoiceListening, AMicrophoneThatNeverStartsGivesTheMenuBackWithTheToast) {
  hear(shout(0.1f), 100.0);
  move().PlayScreem();
  w.run(1.9);
  EXPECT_FALSE(menuShown());
  w.run(0.3);
  EXPECT_TRUE(menuShown());
  EXPECT_FALSE(move().screamFlag);
  EXPECT_FALSE(w.world().subsystem<engine::AudioSystem>().microphone().isRecording());
  engine::Object* toast = w.world().find("ToastText");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get<engine::ui::TextLabel>()->text, game::VoiceMove::kMicToast);
}
