#include "engine/audio/sound_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

void SoundSource::setClip(ClipRef clip) {
  stop();
  clip_ = std::move(clip);
}

void SoundSource::setVolume(float volume) {
  settings_.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SoundSource::play() {
  position_ = 0.0;
  if (!clip_) return;
  if (!isActiveAndEnabled()) return;  // an inactive source is silent
  if (!playing_) world().subsystem<AudioSystem>().track(*this);
  playing_ = true;
}

void SoundSource::stop() {
  playing_ = false;
  position_ = 0.0;
  // A stopped source plays nothing, so its output reads silent.
  for (auto& channel : history_) channel.fill(0.0f);
}

double SoundSource::time() const {
  return clip_ && clip_->sampleRate > 0 ? position_ / clip_->sampleRate : 0.0;
}

void SoundSource::onEnable() {
  if (!settings_.playOnCreate) return;
  // A sound object with nothing to play is done at once.
  if (!clip_ && settings_.removeWhenDone) {
    world().destroy(object());
    return;
  }
  play();
}

void SoundSource::onDisable() {
  stop();
}

void SoundSource::record(float left, float right) {
  history_[0][historyHead_] = left;
  history_[1][historyHead_] = right;
  historyHead_ = (historyHead_ + 1) % kOutputHistory;
}

void SoundSource::outputData(std::span<float> out, int channel) const {
  const auto& h = history_[channel == 1 ? 1 : 0];
  std::size_t n = std::min(out.size(), kOutputHistory);
  std::fill(out.begin(), out.end(), 0.0f);
  // The newest sample goes last.
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t slot = (historyHead_ + kOutputHistory - n + i) % kOutputHistory;
    out[out.size() - n + i] = h[slot];
  }
}

bool SoundSource::render(std::size_t frames, int outputRate, std::span<float> mix, bool silenced) {
  if (!clip_ || clip_->frameCount() == 0 || clip_->sampleRate <= 0 || outputRate <= 0) {
    playing_ = false;
    return true;
  }
  const SoundClip& c = *clip_;
  const double length = double(c.frameCount());
  const double step = double(c.sampleRate) / outputRate;
  const bool audible = !silenced && !settings_.mute;
  for (std::size_t i = 0; i < frames; ++i) {
    if (position_ >= length) {
      if (!settings_.loop) {
        stop();
        return true;
      }
      position_ = std::fmod(position_, length);
    }
    // Linear blend between neighbouring frames; a looping clip blends its end into its start.
    auto frame = static_cast<std::size_t>(position_);
    std::size_t next = frame + 1 < c.frameCount() ? frame + 1 : (settings_.loop ? 0 : frame);
    float t = float(position_ - double(frame));
    float left = (c.at(frame, 0) * (1.0f - t) + c.at(next, 0) * t) * settings_.volume;
    float right = (c.at(frame, 1) * (1.0f - t) + c.at(next, 1) * t) * settings_.volume;
    record(left, right);
    if (audible) {
      mix[2 * i] += left;
      mix[2 * i + 1] += right;
    }
    position_ += step;
  }
  return false;
}

}  // namespace vandrel::engine
