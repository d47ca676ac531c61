#pragma once
// The world's audio: mixes the playing sources once a frame by the real frame time (so sound
// keeps going while the game is frozen at time scale 0), hands the mix to the output, keeps the
// synthesised clips, runs the microphone and removes sound objects whose clip has ended.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/audio/microphone.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/subsystem.hpp"

namespace vandrel::engine {

class SoundSource;

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // The listener's pause mutes everything; sources go on playing silently, so sounds still end
  // (and remove themselves) on time.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  ClipLibrary& clips() { return clips_; }

  AudioOutput& output() { return *output_; }
  void setOutput(std::unique_ptr<AudioOutput> output);

  Microphone& microphone() { return *microphone_; }
  void setMicrophone(std::unique_ptr<Microphone> microphone);

  std::size_t playingCount() const;

  void lateFrame() override;

 private:
  friend class SoundSource;
  void track(SoundSource& source);

  ClipLibrary clips_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<Microphone> microphone_;
  std::vector<Handle<SoundSource>> playing_;
  std::vector<float> mix_;
  double frameDebt_ = 0.0;  // output frames owed from earlier frames' fractions
  bool paused_ = false;
};

}  // namespace vandrel::engine
