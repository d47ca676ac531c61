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
  unrecorded_.clear();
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

void SoundSource::record(float left, float right) const {
  history_[0][historyHead_] = left;
  history_[1][historyHead_] = right;
  historyHead_ = (historyHead_ + 1) % kOutputHistory;
}

void SoundSource::outputData(std::span<float> out, int channel) const {
  catchUp();
  const auto& h = history_[channel == 1 ? 1 : 0];
  std::size_t n = std::min(out.size(), kOutputHistory);
  std::fill(out.begin(), out.end(), 0.0f);
  // The newest sample goes last.
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t slot = (historyHead_ + kOutputHistory - n + i) % kOutputHistory;
    out[out.size() - n + i] = h[slot];
  }
}

namespace {

// Steps a clip position through frames output frames; at each one, calls onFrame(i, position).
// A clip that loops wraps around; one that does not ends (true) when the position passes its end.
template <typename OnFrame>
bool walk(double& position, double length, bool loop, std::size_t frames, double step, OnFrame&& onFrame) {
  for (std::size_t i = 0; i < frames; ++i) {
    if (position >= length) {
      if (!loop) return true;
      position = std::fmod(position, length);
    }
    onFrame(i, position);
    position += step;
  }
  return false;
}

// Linear blend between neighbouring frames; a looping clip blends its end into its start.
void sampleAt(const SoundClip& c, double position, bool loop, float volume, float& left, float& right) {
  auto frame = static_cast<std::size_t>(position);
  std::size_t next = frame + 1 < c.frameCount() ? frame + 1 : (loop ? 0 : frame);
  float t = float(position - double(frame));
  left = (c.at(frame, 0) * (1.0f - t) + c.at(next, 0) * t) * volume;
  right = (c.at(frame, 1) * (1.0f - t) + c.at(next, 1) * t) * volume;
}

}  // namespace

bool SoundSource::playable(int outputRate) {
  if (clip_ && clip_->frameCount() > 0 && clip_->sampleRate > 0 && outputRate > 0) return true;
  playing_ = false;
  return false;
}

bool SoundSource::render(std::size_t frames, int outputRate, std::span<float> mix, bool silenced) {
  if (!playable(outputRate)) return true;
  catchUp();
  const SoundClip& c = *clip_;
  const bool audible = !silenced && !settings_.mute;
  const double step = double(c.sampleRate) / outputRate;
  bool ended =
      walk(position_, double(c.frameCount()), settings_.loop, frames, step, [&](std::size_t i, double at) {
        float left, right;
        sampleAt(c, at, settings_.loop, settings_.volume, left, right);
        record(left, right);
        if (audible) {
          mix[2 * i] += left;
          mix[2 * i + 1] += right;
        }
      });
  if (ended) stop();
  return ended;
}

bool SoundSource::advance(std::size_t frames, int outputRate) {
  if (!playable(outputRate)) return true;
  const double step = double(clip_->sampleRate) / outputRate;
  const double start = position_;
  if (walk(position_, double(clip_->frameCount()), settings_.loop, frames, step,
           [](std::size_t, double) {})) {
    stop();
    return true;
  }
  unrecorded_.push_back(Pass{start, frames, step, settings_.volume, settings_.loop});
  // Older passes would be overwritten in the history anyway.
  std::size_t total = 0;
  for (const Pass& p : unrecorded_) total += p.frames;
  while (unrecorded_.size() > 1 && total - unrecorded_.front().frames >= kOutputHistory) {
    total -= unrecorded_.front().frames;
    unrecorded_.erase(unrecorded_.begin());
  }
  return false;
}

void SoundSource::catchUp() const {
  if (unrecorded_.empty() || !clip_) return;
  const SoundClip& c = *clip_;
  std::size_t total = 0;
  for (const Pass& p : unrecorded_) total += p.frames;
  // Only the newest frames stay in the history; the positions of the older ones are still walked.
  std::size_t skip = total > kOutputHistory ? total - kOutputHistory : 0, seen = 0;
  for (const Pass& p : unrecorded_) {
    double position = p.start;
    walk(position, double(c.frameCount()), p.loop, p.frames, p.step, [&](std::size_t, double at) {
      if (seen++ < skip) return;
      float left, right;
      sampleAt(c, at, p.loop, p.volume, left, right);
      record(left, right);
    });
  }
  unrecorded_.clear();
}

}  // namespace vandrel::engine
