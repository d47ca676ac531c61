#pragma once
// Small housekeeping components: timed removal, contacts switched off, re-parenting, sounds and
// the caption of a perfect shot.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

// Removes (or switches off) its object `timer` real seconds after it is switched on, so an effect
// ends on time even in slow motion.
class DestroyerTimer : public engine::Component {
 public:
  enum class Action { destroy = 0, setOff = 1 };
  Action _action = Action::destroy;
  float timer = 1.0f;
  void onEnable() override;

 private:
  engine::TimerId pending_ = 0;
};

// Destroys its object 1 second after its first frame.
class RemoveObject : public engine::Component {
 public:
  void onStart() override;
};

// The first touch of an untagged object switches all further contact with it off.
class IgnoreObject : public engine::Component {
 public:
  void onCollisionEnter(const engine::Collision& collision) override;
};

// Moves its object under `Parent` at its first frame.
class GetChild : public engine::Component {
 public:
  engine::Handle<engine::Object> Parent;
  void onStart() override;
};

// Plays its own sound again whenever a press (tag "Press") enters it.
class HitSoundManager : public engine::Component {
 public:
  void onTriggerEnter(engine::Object& other) override;
};

// Of its sound objects, exactly one (drawn at random) is on.
class RandomSoundPlay : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> Sounds;
  void onCreate() override;
  void onStart() override;
};

// Shows the "perfect" caption again (restarting its animation) when its object reaches the goal.
class perfectHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Perfect;
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace vandrel::game::play
