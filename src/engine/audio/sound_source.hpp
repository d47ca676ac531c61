#pragma once
// A component that plays one clip. The audio system mixes every playing source once per frame and
// keeps each source's latest output, so game code can measure what a source is playing. When no
// device listens, a source only moves through its clip (same positions, same end) and works its
// latest output out when it is asked for it.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/core/component.hpp"

namespace vandrel::engine {

struct SoundSettings {
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnCreate = false;    // starts whenever the source becomes active and enabled
  bool removeWhenDone = false;  // destroys the object once a clip that does not loop has ended
};

class SoundSource : public Component {
 public:
  static constexpr std::size_t kOutputHistory = 4096;  // frames of output kept per channel

  SoundSource() = default;
  SoundSource(ClipRef clip, SoundSettings settings) : clip_(std::move(clip)), settings_(settings) {}

  const ClipRef& clip() const { return clip_; }
  // A new clip (or none) stops what was playing.
  void setClip(ClipRef clip);
  SoundSettings& settings() { return settings_; }
  const SoundSettings& settings() const { return settings_; }
  void setVolume(float volume);
  void setMute(bool mute) { settings_.mute = mute; }
  void setLoop(bool loop) { settings_.loop = loop; }

  // Plays the clip from its start, also when it was already playing.
  void play();
  void restart() { play(); }
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  double time() const;

  // The latest output samples of one channel (after volume, before mute and listener pause),
  // oldest first, filling out from its end; frames not played yet, and a stopped source, read 0.
  void outputData(std::span<float> out, int channel) const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;

  // Frames moved through without working out their samples, recorded later if asked for.
  struct Pass {
    double start;  // clip position of the first frame
    std::size_t frames;
    double step;
    float volume;
    bool loop;
  };

  // Plays frames output frames at the given output rate, adding them to mix unless silenced.
  // Returns true when a clip that does not loop has ended.
  bool render(std::size_t frames, int outputRate, std::span<float> mix, bool silenced);
  // The same for an output that nobody hears: moves through the clip exactly as render does.
  bool advance(std::size_t frames, int outputRate);
  bool playable(int outputRate);
  // Records the output of the passes that only advanced, as render would have.
  void catchUp() const;
  void record(float left, float right) const;

  ClipRef clip_;
  SoundSettings settings_;
  bool playing_ = false;
  double position_ = 0.0;  // in clip frames
  mutable std::array<std::array<float, kOutputHistory>, 2> history_{};
  mutable std::size_t historyHead_ = 0;   // next slot to write
  mutable std::vector<Pass> unrecorded_;  // oldest first, covering at most the history's length
};

}  // namespace vandrel::engine
