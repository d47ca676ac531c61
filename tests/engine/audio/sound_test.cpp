// Sound objects, sources, the mix and the clip library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/audio/sound_template.hpp"
#include "engine/core/world.hpp"

using namespace vandrel;
using engine::AudioSystem;
using engine::ClipRef;
using engine::SoundClip;
using engine::SoundSource;
using engine::World;

namespace {

// One tick plays 1/60 s of sound, 735 frames at 44100 Hz. The expected positions and sample counts
// in these tests follow from that.
void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.tick(1.0 / 60.0);
}

std::size_t countNamed(const World& world, const std::string& name) {
  std::size_t n = 0;
  world.visit([&](engine::Object& o) {
    // The comparison adds 1 or 0, and returning true lets the visit go on to the next object.
    n += o.name() == name;
    return true;
  });
  return n;
}

// A mono clip whose sample i is value(i).
ClipRef makeClip(std::size_t frames, int rate, const std::function<float(std::size_t)>& value) {
  auto clip = std::make_shared<SoundClip>();
  // The library files a clip under its own name, and the library test below relies on this one
  // being "test".
  clip->name = "test";
  clip->sampleRate = rate;
  clip->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) clip->samples[i] = value(i);
  return clip;
}

// A named clip of the given length, a quiet constant tone, as a library recipe.
engine::ClipLibrary::Recipe recipe(std::string name, double seconds) {
  // Captures by value, because the library runs the recipe later, when the arguments are gone. The
  // clip is copied so that it can be given its own name.
  return [name, seconds] {
    auto clip = std::make_shared<SoundClip>(
        *makeClip(static_cast<std::size_t>(seconds * 44100), 44100, [](std::size_t) { return 0.25f; }));
    clip->name = name;
    return ClipRef(clip);
  };
}

}  // namespace

TEST(Sound, TemplatePlayedTwiceMakesTwoObjectsThatRemoveThemselves) {
  World world;
  world.subsystem<AudioSystem>().clips().addRecipe("tap", recipe("tap", 0.06));
  engine::registerSoundTemplate(world, "TapAudioEffect", {.clipName = "tap"});
  double length = world.subsystem<AudioSystem>().clips().get("tap")->lengthSeconds();
  ASSERT_GT(length, 0.0);

  world.instantiate("TapAudioEffect");
  // The frame between the two makes them overlap at different positions, so each must end at its
  // own time.
  runFrames(world, 1);
  world.instantiate("TapAudioEffect");
  runFrames(world, 1);
  EXPECT_EQ(countNamed(world, "TapAudioEffect"), 2u);
  EXPECT_EQ(world.subsystem<AudioSystem>().playingCount(), 2u);

  // 0.06 s are 3.6 frames, rounded up to 4; two more cover the removal and the later start of the
  // second sound.
  runFrames(world, static_cast<int>(std::ceil(length * 60)) + 2);
  EXPECT_EQ(countNamed(world, "TapAudioEffect"), 0u);
  EXPECT_EQ(world.subsystem<AudioSystem>().playingCount(), 0u);
}

TEST(Sound, PlaybackFollowsRealTimeSoSoundsEndWhileTheGameIsFrozen) {
  World world;
  // Game time stands still from the beginning, so only real time can bring the sound to its end.
  world.setTimeScale(0.0);
  engine::registerSoundTemplate(world, "Kick",
                                {.clip = makeClip(4410, 44100, [](std::size_t) { return 0.5f; })});
  world.instantiate("Kick");
  runFrames(world, 5);
  EXPECT_EQ(countNamed(world, "Kick"), 1u);  // 0.1 s clip, 5/60 s played
  // The clip has 4410 frames, exactly six ticks of 735. The sixth tick ends it and the seventh
  // leaves room for the removal.
  runFrames(world, 2);
  EXPECT_EQ(countNamed(world, "Kick"), 0u);
}

TEST(Sound, LoopingSoundsStayAndRestartGoesBackToTheStart) {
  World world;
  world.subsystem<AudioSystem>().clips().addRecipe("crowd", recipe("crowd", 3.0));
  engine::registerSoundTemplate(world, "Crowd", {.clipName = "crowd", .loop = true});
  engine::Object* crowd = world.instantiate("Crowd");
  ASSERT_NE(crowd, nullptr);
  auto* source = crowd->get<SoundSource>();
  // 240 frames are 4 s, so the 3 s clip has wrapped once and stands near 1 s.
  runFrames(world, 60 * 4);  // longer than the clip
  ASSERT_EQ(countNamed(world, "Crowd"), 1u);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->time(), 0.5);
  source->restart();
  // The position is back at 0 before any tick, and six ticks then bring it to 0.1 s.
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  runFrames(world, 6);
  EXPECT_NEAR(source->time(), 0.1, 0.001);
}

TEST(Sound, ListenerPauseMutesTheMixButPlaybackGoesOn) {
  World world;
  auto& audio = world.subsystem<AudioSystem>();
  auto capture = std::make_unique<engine::CaptureOutput>();
  // Taken before the move below. The audio system owns the output from then on, and this reference
  // stays valid as long as it keeps it.
  engine::CaptureOutput& out = *capture;
  audio.setOutput(std::move(capture));
  auto& source = world.create("speaker").add<SoundSource>(
      makeClip(44100, 44100, [](std::size_t) { return 0.5f; }), engine::SoundSettings{.volume = 0.8f});
  source.play();

  audio.setPaused(true);
  runFrames(world, 30);
  // 30 ticks of 735 frames are 22050 frames, with two samples each for stereo. A paused mix still
  // delivers its full length, filled with zeros.
  EXPECT_EQ(out.samples().size(), 2u * 22050u);
  EXPECT_TRUE(std::all_of(out.samples().begin(), out.samples().end(), [](float v) { return v == 0.0f; }));
  // Half a second has passed in the clip although nothing was heard.
  EXPECT_NEAR(source.time(), 0.5, 0.001);

  audio.setPaused(false);
  // Drops the silent part, so that front() is the first sample after the pause.
  out.clear();
  runFrames(world, 6);
  ASSERT_FALSE(out.samples().empty());
  // 0.5 * 0.8 = 0.4 in the first and the last sample alike, so the sound returns at full volume
  // with no fade.
  EXPECT_NEAR(out.samples().front(), 0.4f, 1e-6);
  EXPECT_NEAR(out.samples().back(), 0.4f, 1e-6);
}

TEST(Sound, OutputDataHoldsTheLatestSamplesAfterVolumeAndIgnoresMute) {
  World world;
  // Sample i of the clip is i / 100000: the output shows exactly which frames were played.
  auto& source = world.create("s").add<SoundSource>(
      makeClip(44100, 44100, [](std::size_t i) { return float(i) / 100000.0f; }),
      engine::SoundSettings{.volume = 0.5f, .mute = true});
  source.play();
  runFrames(world, 2);  // 1470 frames played
  std::vector<float> last(256);
  source.outputData(last, 0);
  // The window ends with the last frame played, 1469, and begins at 1470 - 256 = 1214. Halved by
  // the volume, its first value is 0.00607, although the source is muted.
  for (std::size_t k = 0; k < last.size(); ++k)
    EXPECT_NEAR(last[k], 0.5f * float(1470 - 256 + k) / 100000.0f, 1e-6) << k;

  // Asking for more than has been played pads the start with silence.
  World fresh;
  auto& quiet = fresh.create("q").add<SoundSource>(makeClip(100, 44100, [](std::size_t) { return 1.0f; }),
                                                   engine::SoundSettings{});
  // Starts from a value that is not silence, so any element left unwritten would show.
  std::vector<float> none(8, 7.0f);
  quiet.outputData(none, 0);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](float v) { return v == 0.0f; }));
}

TEST(Sound, SourcesOnInactiveObjectsAndWithoutClipsStaySilent) {
  World world;
  engine::Object& o = world.create("off");
  auto& source =
      o.add<SoundSource>(makeClip(4410, 44100, [](std::size_t) { return 1.0f; }), engine::SoundSettings{});
  o.setActive(false);
  // Playing on an inactive object has no effect, as the next check shows.
  source.play();
  EXPECT_FALSE(source.isPlaying());
  o.setActive(true);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  o.setActive(false);  // switching off stops it
  EXPECT_FALSE(source.isPlaying());

  // A template whose clip is unknown makes an object that removes itself at once.
  engine::registerSoundTemplate(world, "Nothing", {.clipName = "no such clip"});
  // With no clip there is no end of playback to wait for, yet the object must not stay behind.
  world.instantiate("Nothing");
  runFrames(world, 1);
  EXPECT_EQ(countNamed(world, "Nothing"), 0u);
}

TEST(Sound, LibraryMakesARecipeOnceAndKeepsWhatItHas) {
  engine::ClipLibrary library;
  int made = 0;
  // Counts its runs, so the test can tell a clip made again from one that was kept.
  library.addRecipe("crowd", [&] {
    ++made;
    return recipe("crowd", 0.5)();
  });
  EXPECT_TRUE(library.knows("crowd"));
  EXPECT_EQ(made, 0) << "made on first use only";
  ClipRef crowd = library.get("crowd");
  ASSERT_TRUE(crowd);
  // Compares the references, so it must be the very same clip and not an equal copy.
  EXPECT_EQ(library.get("crowd"), crowd);
  EXPECT_EQ(made, 1) << "made once and kept";

  library.addRecipe("crowd", recipe("crowd", 2.0));  // filled again: the clip stays
  EXPECT_EQ(library.get("crowd"), crowd);
  // Added as a finished clip with no recipe. The recipe that follows would give 88200 frames, so a
  // count of 10 shows that the clip was kept.
  library.add(makeClip(10, 44100, [](std::size_t) { return 0.0f; }));  // named "test"
  library.addRecipe("test", recipe("test", 2.0));
  EXPECT_EQ(library.get("test")->frameCount(), 10u);
  // The copy keeps the name "crowd", which is how add() finds the clip to replace.
  auto louder = std::make_shared<SoundClip>(*crowd);
  louder->samples.assign(louder->samples.size(), 0.5f);
  library.add(louder);  // a whole clip replaces one by its name
  EXPECT_EQ(library.get("crowd"), louder);

  // A recipe may come back with nothing; get() then gives an empty reference, the same as for a
  // name the library does not know.
  library.addRecipe("empty", [] { return ClipRef(); });
  EXPECT_FALSE(library.get("empty"));
  EXPECT_FALSE(library.get("trumpet"));
  EXPECT_FALSE(library.knows("trumpet"));
}
