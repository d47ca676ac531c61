/*
 * Evaluates keyframe tracks and writes the results onto objects. The factory functions go through
 * makeTrack(), which packs each value into a vec4 and sorts the keys by time. sample() depends on
 * that order for its binary search, and apply() takes back out the components its property uses.
 * Code that fills keys directly has to keep them sorted itself.
 */
#include "engine/anim/keyframe_track.hpp"

#include <algorithm>

#include "engine/anim/animated_properties.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace vandrel::engine {

glm::vec4 KeyframeTrack::sample(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  // Handling both ends first means the search below lands strictly inside the keys, so next can be
  // dereferenced and next - 1 exists.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than time, so a time exactly on a key starts from that key. With
  // keys at 0, 1, 1 and 2, time 1 takes the second key at 1.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  if (property == TrackProperty::Active) return prev->value;
  float span = next->time - prev->time;
  // Keys at 1 and 3 sampled at 1.5 give a span of 2 and f = 0.25, a quarter of the way to the next
  // value.
  float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, f);
}

void KeyframeTrack::apply(Object& root, float time) const {
  Object* target = path.empty() ? &root : root.findChild(path);
  // A track without keys leaves the target as it is; writing sample()'s zero would, for instance,
  // set its scale to 0.
  if (!target || keys.empty()) return;
  glm::vec4 v = sample(time);
  switch (property) {
    case TrackProperty::Position:
      target->transform().setLocalPosition(glm::vec3(v));
      break;
    case TrackProperty::Rotation:
      target->transform().setLocalEulerAngles(glm::vec3(v));
      break;
    case TrackProperty::Scale:
      target->transform().setLocalScale(glm::vec3(v));
      break;
    case TrackProperty::Colour:
      // Every AnimatedProperties on the target receives the value; with none there the track does
      // nothing.
      for (auto* p : target->getAll<AnimatedProperties>()) p->setAnimatedColour(v);
      break;
    case TrackProperty::Float:
      for (auto* p : target->getAll<AnimatedProperties>()) p->setAnimatedFloat(floatName, v.x);
      break;
    case TrackProperty::Active: {
      bool on = v.x >= 0.5f;
      // Only a change is passed on, so applying the track each frame does not repeat setActive().
      if (target->activeSelf() != on) target->setActive(on);
      break;
    }
  }
}

namespace {
template <typename V, typename F>
KeyframeTrack makeTrack(std::string path, TrackProperty property,
                        const std::vector<std::pair<float, V>>& keys, F toVec4) {
  KeyframeTrack t;
  t.path = std::move(path);
  t.property = property;
  for (const auto& [time, value] : keys) t.keys.push_back({time, toVec4(value)});
  // The stable sort keeps keys of equal time in the order given, so the last one listed wins from
  // that time on.
  std::stable_sort(t.keys.begin(), t.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return t;
}
// The fourth component is only filler; apply() drops it when converting back to vec3.
glm::vec4 fromVec3(const glm::vec3& v) {
  return glm::vec4(v, 0.0f);
}
}  // namespace

KeyframeTrack KeyframeTrack::position(std::string path, std::vector<std::pair<float, glm::vec3>> keys) {
  return makeTrack(std::move(path), TrackProperty::Position, keys, fromVec3);
}
KeyframeTrack KeyframeTrack::rotation(std::string path, std::vector<std::pair<float, glm::vec3>> keys) {
  return makeTrack(std::move(path), TrackProperty::Rotation, keys, fromVec3);
}
KeyframeTrack KeyframeTrack::scale(std::string path, std::vector<std::pair<float, glm::vec3>> keys) {
  return makeTrack(std::move(path), TrackProperty::Scale, keys, fromVec3);
}
KeyframeTrack KeyframeTrack::colour(std::string path, std::vector<std::pair<float, glm::vec4>> keys) {
  return makeTrack(std::move(path), TrackProperty::Colour, keys, [](const glm::vec4& v) { return v; });
}
KeyframeTrack KeyframeTrack::active(std::string path, std::vector<std::pair<float, bool>> keys) {
  return makeTrack(std::move(path), TrackProperty::Active, keys,
                   [](bool on) { return glm::vec4(on ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f); });
}
KeyframeTrack KeyframeTrack::number(std::string path, std::string name,
                                    std::vector<std::pair<float, float>> keys) {
  KeyframeTrack t = makeTrack(std::move(path), TrackProperty::Float, keys,
                              [](float x) { return glm::vec4(x, 0.0f, 0.0f, 0.0f); });
  t.floatName = std::move(name);
  return t;
}

}  // namespace vandrel::engine
