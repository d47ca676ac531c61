/*
 * Fills a World with simple named shapes and advances it by whole fixed steps, so that tests can
 * count steps and work out results by hand. The World owns what is built here, and the returned
 * references last only until it destroys the object. A ContactLog hears nothing from before it was
 * added, so add it before the steps that matter.
 */
#pragma once
// Small scenes for the physics tests: a ground, a ball, boxes, and a component that records the
// contact callbacks it hears.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace vandrel::test {

constexpr double kStep = engine::Time::kFixedStep;

// One frame of exactly one fixed step, n times.
inline void steps(engine::World& world, int n) {
  for (int i = 0; i < n; ++i) world.tick(kStep);
}

// Stores names as text, so an entry stays readable after the other object is destroyed. The log
// itself goes with the object it sits on.
struct ContactLog : engine::Component {
  std::vector<std::string> events;  // "kind:other"
  std::vector<engine::Collision> collisions;
  // Grows together with points, one entry for each collision enter, so the same index in both
  // means the same touch.
  std::vector<glm::vec3> normals;
  std::vector<glm::vec3> points;

  void add(const char* kind, const engine::Object& other) {
    events.push_back(std::string(kind) + ":" + other.name());
  }
  void onTriggerEnter(engine::Object& o) override { add("trigger-enter", o); }
  void onTriggerStay(engine::Object& o) override { add("trigger-stay", o); }
  void onTriggerExit(engine::Object& o) override { add("trigger-exit", o); }
  void onCollisionEnter(const engine::Collision& c) override {
    add("collision-enter", c.other);
    normals.push_back(c.normal);
    points.push_back(c.point);
  }
  void onCollisionStay(const engine::Collision& c) override { add("collision-stay", c.other); }
  void onCollisionExit(const engine::Collision& c) override { add("collision-exit", c.other); }

  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  // The events of one kind, in order, without repeats of the same event in a row.
  std::vector<std::string> compressed() const {
    // Enter, stay, stay, exit becomes enter, stay, exit; an event that returns after a different
    // one is kept.
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
};

inline engine::Object& makeGround(engine::World& world) {
  engine::Object& ground = world.create("Ground");
  ground.setTag("Ground");
  // The box is 1 thick, so its top lies at y = 0 and a ball of radius 0.5 rests with its centre at
  // 0.5.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.add<engine::Collider>(engine::Collider::box({200, 1, 200}));
  return ground;
}

inline engine::Object& makeBall(engine::World& world, const glm::vec3& position,
                                engine::RigidBodySettings body = {}) {
  engine::Object& ball = world.create("Soccer Ball");
  ball.setTag("Player");
  ball.transform().setPosition(position);
  ball.add<engine::RigidBody>(body);
  ball.add<engine::Collider>(engine::Collider::sphere(0.5f));
  return ball;
}

inline engine::Object& makeBox(engine::World& world, std::string name, const glm::vec3& position,
                               const glm::vec3& size, bool trigger = false) {
  engine::Object& box = world.create(std::move(name));
  box.transform().setPosition(position);
  // The size is given in full edge lengths around the centre. Without a RigidBody the box stays
  // put as a static shape; tests add one to make it move.
  box.add<engine::Collider>(engine::Collider::box(size, trigger));
  return box;
}

}  // namespace vandrel::test
