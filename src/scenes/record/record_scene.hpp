#pragma once
// The record scenes "RecordMap01" (the tournament) and "RecordCup" (the cup): the endless course
// built from assets/levels/record.json, the ball with its record controller, the camera and the
// record menu on "UICanvas". The two scenes are built alike.

#include "engine/core/world.hpp"
#include "game/play/level_data.hpp"

namespace vandrel::scenes {

// Reads the course file and builds the scene; a file that cannot be used builds a scene that says
// so and leads back to the start.
void buildRecordScene(engine::World& world);
void buildRecordScene(engine::World& world, const game::RecordCourseData& course);

// The template name of section i of a list (as record.json orders it), e.g. "RecMedium3".
std::string recordSectionTemplate(const std::string& list, std::size_t i);
// Registers the start strip and every section of the course as templates.
void registerRecordTemplates(engine::World& world, const game::RecordCourseData& course);

}  // namespace vandrel::scenes
