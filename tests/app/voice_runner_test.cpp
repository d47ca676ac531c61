// Voice mode through the real binary with --mic-wav: a shout of a set loudness breaks the window
// of its band, which pays once with the ball tag rewritten; silence kicks nothing.

#include <fstream>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/wav_file.hpp"
#include "game/state/integrity.hpp"
#include "vandrel_process.hpp"

namespace {

constexpr int kIntegrityOffset = 7919;  // assets/settings.json

class VoiceRunner : public vandrel::test::TempFolderTest {
 protected:
  // A second of a square wave of the given amplitude (heard as loudness amplitude x 100).
  std::string writeShout(const std::string& name, float amplitude) {
    vandrel::engine::SoundClip clip;
    clip.samples.resize(44100);
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = (i / 50) % 2 ? amplitude : -amplitude;
    auto bytes = vandrel::engine::encodeWav16(clip);
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }
  nlohmann::json shoutAt(const std::string& wav, double seconds) {
    std::filesystem::remove_all(path("data"));
    auto r = vandrel::test::runVandrel("--headless --data-dir " + path("data") + " --report " +
                                       path("report.json") +
                                       " --set Tutorial=int:2 --set Balls=int:10 --mic-wav " + wav +
                                       " --do \"wait 3; scene VoiceMode; wait 1; press PlayScreemBtn; wait " +
                                       std::to_string(seconds) + "\"");
    EXPECT_EQ(r.status, 0) << r.output;
    return readJson(path("report.json"));
  }
  static int designEvents(const nlohmann::json& report, const std::string& id) {
    int n = 0;
    for (const auto& e : report["events"]) n += e["kind"] == "design" && e["id"] == id;
    return n;
  }
};

}  // namespace

TEST_F(VoiceRunner, AShoutBreaksTheWindowOfItsBandAndItPaysOnce) {
  nlohmann::json r = shoutAt(writeShout("shout.wav", 0.1f), 8.0);  // loudness 10: the window worth 5
  EXPECT_EQ(r["prefs"]["Balls"], 15);
  EXPECT_EQ(r["prefs"]["encod1"], vandrel::game::integrityTag(15, kIntegrityOffset));
  // The try is over 3 s after the window: with no end menu in the scene yet, back to the season.
  EXPECT_EQ(r["prefs"]["TryCount"], 0);
  EXPECT_EQ(r["scene"]["name"], "1");
  EXPECT_NE(r["prefs"]["LastRewardTime"], "");
  EXPECT_EQ(designEvents(r, "MRShout"), 1);
}

TEST_F(VoiceRunner, SilenceKicksNothing) {
  nlohmann::json r = shoutAt(writeShout("silence.wav", 0.0f), 5.0);
  EXPECT_EQ(r["prefs"]["Balls"], 10);
  EXPECT_EQ(r["scene"]["name"], "VoiceMode") << "still listening";
  EXPECT_EQ(r["prefs"].value("TryCount", 0), 0);
  EXPECT_EQ(r["prefs"].value("LastRewardTime", ""), "");
  EXPECT_EQ(designEvents(r, "MRShout"), 0);
}
