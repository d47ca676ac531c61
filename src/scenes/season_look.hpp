#pragma once
// How each season looks: the colours of its pitch, blocks, walls, stands and sky, and its light.
// Kept apart from the maps so a season's file holds only what is played.

#include <glm/glm.hpp>

namespace vandrel::scenes {

struct SeasonLook {
  glm::vec4 pitch;   // the darker grass stripe
  glm::vec4 stripe;  // the lighter one
  glm::vec4 block;   // defence blocks and moving blocks
  glm::vec4 wall;    // walls the ball bounces off
  glm::vec4 stand;   // the stands around the field
  glm::vec4 sky;     // the camera's clear colour
  glm::vec3 sun;     // colour of the sun
  float sunIntensity;
  glm::vec4 shirt;   // the defenders' and keeper's shirts
  glm::vec4 crowdA;  // the two crowd colours of the season
  glm::vec4 crowdB;
};

// The look of season 1..8; other numbers wrap around.
const SeasonLook& seasonLook(int season);

}  // namespace vandrel::scenes
