#pragma once
// A component that plays one clip. The audio system mixes every playing source once per frame and
// keeps each source's latest output, so game code can measure what a source is playing.

#include <array>
#include <cstddef>
#include <span>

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

  // Plays frames output frames at the given output rate, adding them to mix unless silenced.
  // Returns true when a clip that does not loop has ended.
  bool render(std::size_t frames, int outputRate, std::span<float> mix, bool silenced);
  void record(float left, float right);

  ClipRef clip_;
  SoundSettings settings_;
  bool playing_ = false;
  double position_ = 0.0;  // in clip frames
  std::array<std::array<float, kOutputHistory>, 2> history_{};
  std::size_t historyHead_ = 0;  // next slot to write
};

}  // namespace vandrel::engine
