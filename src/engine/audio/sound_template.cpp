/*
 * Turns a sound description into a closure that owns it, so every object built from the template
 * gets its own source with fresh settings.
 */
#include "engine/audio/sound_template.hpp"

#include "engine/audio/audio_system.hpp"

namespace vandrel::engine {

Template makeSoundTemplate(SoundTemplate sound) {
  return [sound = std::move(sound)](Object& root) {
    // A clip given directly wins; otherwise the name is looked up each time the template runs, not
    // when it is made.
    ClipRef clip =
        sound.clip ? sound.clip : root.world().subsystem<AudioSystem>().clips().get(sound.clipName);
    SoundSettings settings;
    settings.volume = sound.volume;
    settings.loop = sound.loop;
    settings.playOnCreate = sound.playOnCreate;
    // A looping sound never ends, so it cannot remove itself.
    settings.removeWhenDone = sound.removeWhenDone && !sound.loop;
    root.add<SoundSource>(std::move(clip), settings);
  };
}

void registerSoundTemplate(World& world, std::string name, SoundTemplate sound) {
  world.registerTemplate(std::move(name), makeSoundTemplate(std::move(sound)));
}

}  // namespace vandrel::engine
