#pragma once
// Builds the notice cards (each with its `game::NoticeCard`) and fills `game::Notices`.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "game/menus/notices/notices.hpp"
#include "scenes/ui/theme.hpp"

namespace vandrel::scenes {

// A report or notice that its Ok button only hides; hidden.
engine::Object& buildNotice(engine::Object& parent, const std::string& name, const std::string& heading,
                            const std::string& body, glm::vec2 size = theme::size::kNotice);
// The reward, gift-code, profile and offer cards over the whole canvas.
void buildNotices(engine::Object& canvas, game::Notices& notices);

}  // namespace vandrel::scenes
