#pragma once
// The game's sounds, synthesised in code so that no sound file ships: "tap", "kick", "whistle",
// "goal_cheer", "crowd", "glass", "crash" and "coin".

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace vandrel::game {

const std::vector<std::string>& gameClipNames();
// Makes one of the game's clips; an empty ref for a name that is not one of them.
engine::ClipRef synthesiseClip(std::string_view name);
// Adds a recipe for each of the game's clips, so each is made on the first use and kept.
void addGameClips(engine::ClipLibrary& library);

}  // namespace vandrel::game
