#pragma once
// Sound objects made from templates: a copy is an object with one sound source that usually
// plays at once and removes itself when its clip has ended (a tap, a knock, a shattering pane).

#include <string>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"

namespace vandrel::engine {

struct SoundTemplate {
  std::string clipName{};  // a clip of the audio system's library, used when clip is empty
  ClipRef clip{};
  float volume = 1.0f;
  bool loop = false;
  bool playOnCreate = true;
  bool removeWhenDone = true;
};

// The builder of such an object, for a scene field that holds a template.
Template makeSoundTemplate(SoundTemplate sound);
// Registers it under a name, for World::instantiate(name).
void registerSoundTemplate(World& world, std::string name, SoundTemplate sound);

}  // namespace vandrel::engine
