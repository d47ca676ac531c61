#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

AudioSystem::AudioSystem(World& world)
    : Subsystem(world),
      output_(std::make_unique<NullOutput>()),
      microphone_(std::make_unique<NullMicrophone>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<NullOutput>();
  frameDebt_ = 0.0;
}

void AudioSystem::setMicrophone(std::unique_ptr<Microphone> microphone) {
  if (microphone_) microphone_->stop();
  microphone_ = microphone ? std::move(microphone) : std::make_unique<NullMicrophone>();
}

void AudioSystem::track(SoundSource& source) {
  Handle<SoundSource> h(&source);
  if (std::find(playing_.begin(), playing_.end(), h) == playing_.end()) playing_.push_back(h);
}

std::size_t AudioSystem::playingCount() const {
  return std::count_if(playing_.begin(), playing_.end(), [](const Handle<SoundSource>& h) {
    const SoundSource* s = h.get();
    return s && s->isPlaying();
  });
}

void AudioSystem::lateFrame() {
  double dt = world().time().unscaledDeltaTime;
  // The microphone first, so a source playing the recording hears this frame's samples.
  microphone_->advance(dt);

  frameDebt_ += dt * output_->sampleRate();
  auto frames = static_cast<std::size_t>(std::floor(frameDebt_ + 1e-6));
  frameDebt_ = std::max(0.0, frameDebt_ - double(frames));
  // With nobody listening nothing is mixed: sources only move on (and end) on time. The one clip
  // that changes as it plays, the microphone's recording, is still read at once, as it is now.
  const bool listens = output_->listens();
  if (listens) mix_.assign(frames * 2, 0.0f);
  const ClipRef recording = microphone_->clip();

  std::vector<Handle<SoundSource>> still;
  still.reserve(playing_.size());
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    SoundSource* s = playing_[i].get();
    if (!s || !s->isPlaying()) continue;
    bool ended = listens || (recording && s->clip() == recording)
                     ? s->render(frames, output_->sampleRate(), mix_, paused_ || !listens)
                     : s->advance(frames, output_->sampleRate());
    if (ended) {
      if (s->settings().removeWhenDone) world().destroy(s->object());
      continue;
    }
    still.push_back(playing_[i]);
  }
  playing_.swap(still);
  if (!listens) return;
  for (float& v : mix_) v = std::clamp(v, -1.0f, 1.0f);
  output_->write(mix_);
}

}  // namespace vandrel::engine
