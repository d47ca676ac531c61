#pragma once
// Simple movers of the maps: force fields, shuttles between two distances, teleporters, and
// spawners of rolling tumbleweed and of moving obstacles.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace vandrel::game::play {

// While the ball stays in its trigger volume, pushes it away (or, with a negative force, pulls).
class GravitySystem : public engine::Component {
 public:
  float Gforce = 10.0f;
  void onTriggerStay(engine::Object& other) override;
};

// Moves straight away from `centerObject` out to `maxDistance`, then back in to `minDistance`.
class LoopMovement : public engine::Component {
 public:
  engine::Handle<engine::Object> centerObject;
  float speed = 1.0f;
  float minDistance = 1.0f;
  float maxDistance = 5.0f;
  bool open = false;   // moving away from the centre
  bool close = false;  // moving toward it
  void onUpdate() override;
};

// A teleporter: the ball that enters lands on one of the destinations, drawn at random.
class TransformManager : public engine::Component {
 public:
  std::vector<glm::vec3> Destination;
  void onTriggerEnter(engine::Object& other) override;
};

// Creates an obstacle at its place every `timer` seconds, the first after `timer` seconds.
class BallPathGenerator : public engine::Component {
 public:
  std::string Obstacle;  // template
  float timer = 2.0f;
  void onStart() override;
};

// Rolls along the field and is gone at the object named "TumbDestroyer".
class TumbleweedMovement : public engine::Component {
 public:
  float speed = 2.0f;
  float rotateSpeed = 180.0f;  // degrees per second about its own z axis
  bool right = false;          // along world -x; else +x
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void reached(const engine::Object& other);
};

// Sends a tumbleweed on its way after `firstSpawnDelay` seconds and then every `spawnTime`.
class Tumbleweed : public engine::Component {
 public:
  std::string tumbleweed;  // template carrying a TumbleweedMovement
  float spawnTime = 4.0f;
  float firstSpawnDelay = 1.0f;
  float speed = 2.0f;
  void onStart() override;
};

}  // namespace vandrel::game::play
