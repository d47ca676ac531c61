/*
 * Computes the game's sound effects as mono sample buffers from sines, filtered noise and
 * envelopes. addGameClips() registers a recipe per name, and a recipe calls synthesiseClip(),
 * which picks the builder for that name. Every builder hands makeClip() a function of time that
 * may carry state from sample to sample, such as noise, a filter or a phase. Fixed seeds make the
 * result repeatable.
 */
#include "game/sounds/game_clips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

namespace vandrel::game {
namespace {

using engine::ClipRef;
constexpr int kRate = engine::ClipLibrary::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small fixed noise source, so every run makes the same clips.
class Noise {
 public:
  // A zero state would stay zero through the shifts and exclusive-ors, so seed 0 becomes 1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the state to -1..1 in steps of 0.0001: remainder 0 gives -1, 10000 gives 0 and 20000
    // gives 1.
    return float(state_ % 20001u) / 10000.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass filter: softens noise into thuds and murmurs.
class LowPass {
 public:
  explicit LowPass(double cutoffHz) {
    double rc = 1.0 / (kTwoPi * cutoffHz);
    double dt = 1.0 / kRate;
    // The share of the gap to the input closed per sample, between 0 and 1; a higher cutoff makes
    // it larger. With 0.1, a constant input of 1 gives 0.1, then 0.19.
    alpha_ = float(dt / (rc + dt));
  }
  float operator()(float x) {
    y_ += alpha_ * (x - y_);
    return y_;
  }

 private:
  float alpha_ = 1.0f;
  float y_ = 0.0f;
};

// Fills a mono clip of the given length from a sample function of time, then scales it so the
// loudest sample reaches peak.
ClipRef makeClip(std::string name, double seconds, float peak, const std::function<float(double t)>& sample) {
  auto clip = std::make_shared<engine::SoundClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  clip->sampleRate = kRate;
  std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  clip->samples.resize(frames);
  float loudest = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    // Called once per frame in time order, which the builders with noise, filter or phase state
    // depend on.
    float s = sample(double(i) / kRate);
    clip->samples[i] = s;
    loudest = std::max(loudest, std::fabs(s));
  }
  // A silent clip is left as it is, which avoids a division by zero. With a peak of 0.6 and a
  // loudest sample of 1.5, every sample is scaled by 0.4.
  if (loudest > 0.0f)
    for (float& s : clip->samples) s *= peak / loudest;
  return clip;
}

float sine(double hz, double t) {
  return float(std::sin(kTwoPi * hz * t));
}
// Falls to about 0.37 after the given seconds, so that argument is a time constant and not a
// length.
float decay(double t, double seconds) {
  return float(std::exp(-t / seconds));
}
// Rises over attack seconds, then holds.
float attack(double t, double seconds) {
  return float(std::min(1.0, t / seconds));
}

ClipRef tap() {
  Noise noise(11);
  return makeClip("tap", 0.06, 0.6f,
                  [&](double t) { return (0.6f * noise.next() + sine(900, t)) * decay(t, 0.012); });
}

ClipRef kick() {
  Noise noise(23);
  double phase = 0.0;
  return makeClip("kick", 0.18, 0.9f, [&](double t) {
    double hz = 50.0 + 110.0 * std::exp(-t / 0.03);  // the thump drops in pitch
    // The phase is summed step by step because the pitch changes, from 160 Hz at the start to
    // about 90 Hz after 0.03 s.
    phase += kTwoPi * hz / kRate;
    float click = noise.next() * decay(t, 0.004);
    return float(std::sin(phase)) * decay(t, 0.05) + 0.5f * click;
  });
}

ClipRef whistle() {
  return makeClip("whistle", 0.6, 0.7f, [&](double t) {
    double trill = 1.0 + 0.04 * std::sin(kTwoPi * 38.0 * t);  // the pea rattling in the whistle
    float body = sine(2800.0 * trill, t) + 0.25f * sine(5600.0 * trill, t);
    // The second attack() runs on the time left, which makes it a fade-out: at 0.575 s it gives
    // 0.025 / 0.05 = 0.5.
    return body * attack(t, 0.02) * attack(0.6 - t, 0.05);
  });
}

ClipRef goalCheer() {
  Noise noise(37);
  LowPass roar(900.0);
  return makeClip("goal_cheer", 2.5, 0.8f, [&](double t) {
    // Full between 0.4 s and 1.3 s, then falling to the end. The 2.5 must stay equal to the clip's
    // length.
    float swell = attack(t, 0.4) * attack(2.5 - t, 1.2);
    float voices = 0.15f * sine(310 + 40 * std::sin(kTwoPi * 0.7 * t), t) + 0.1f * sine(470, t);
    return (roar(noise.next()) * 3.0f + voices) * swell;
  });
}

ClipRef crowd() {
  Noise noise(41);
  LowPass murmur(500.0);
  // Whole cycles of the slow swell over the clip's length, so that it loops without a seam.
  return makeClip("crowd", 3.0, 0.4f, [&](double t) {
    // Two cycles in 3 s, between 0.6 and 1.0; a new length should stay a multiple of 1.5 s.
    float swell = 0.8f + 0.2f * float(std::sin(kTwoPi * t / 1.5));
    return murmur(noise.next()) * swell;
  });
}

ClipRef glass() {
  Noise noise(53);
  return makeClip("glass", 0.5, 0.8f, [&](double t) {
    // The higher partials die sooner, and their ratios are not whole numbers, which gives a glassy
    // ring instead of a note.
    float ring =
        sine(3150, t) * decay(t, 0.09) + sine(4470, t) * decay(t, 0.06) + sine(6230, t) * decay(t, 0.04);
    float crack = noise.next() * decay(t, 0.015);
    return ring + crack;
  });
}

ClipRef crash() {
  Noise noise(67);
  LowPass thud(400.0);
  return makeClip("crash", 0.4, 0.9f, [&](double t) {
    return thud(noise.next()) * 4.0f * decay(t, 0.08) + sine(70, t) * decay(t, 0.06);
  });
}

ClipRef coin() {
  return makeClip("coin", 0.3, 0.6f, [&](double t) {
    double hz = t < 0.07 ? 988.0 : 1319.0;  // two rising notes
    // The second note's decay counts from its own start; counted from zero it would begin at about
    // 0.31 of full level.
    double start = t < 0.07 ? 0.0 : 0.07;
    float tone = sine(hz, t) + 0.3f * sine(hz * 3, t);
    return tone * decay(t - start, 0.06);
  });
}

}  // namespace

// Every name here needs its branch in synthesiseClip(), or its recipe gives an empty ref.
const std::vector<std::string>& gameClipNames() {
  static const std::vector<std::string> names = {"tap",   "kick",  "whistle", "goal_cheer",
                                                 "crowd", "glass", "crash",   "coin"};
  return names;
}

ClipRef synthesiseClip(std::string_view name) {
  if (name == "tap") return tap();
  if (name == "kick") return kick();
  if (name == "whistle") return whistle();
  if (name == "goal_cheer") return goalCheer();
  if (name == "crowd") return crowd();
  if (name == "glass") return glass();
  if (name == "crash") return crash();
  if (name == "coin") return coin();
  return nullptr;
}

void addGameClips(engine::ClipLibrary& library) {
  for (const std::string& name : gameClipNames())
    library.addRecipe(name, [name] { return synthesiseClip(name); });
}

}  // namespace vandrel::game
