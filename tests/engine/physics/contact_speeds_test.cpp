// A touch is reported at every speed the game kicks the ball, whatever fraction of a step the ball
// is from the shape when the step begins: thin blocks, thin volumes, and passes that only graze
// (2 cm into a post, 2 cm and 5 mm into a volume). A post grazed by less than the solver's reach
// at the final kick's speed is passed by without a response, so it has no touch to report.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using namespace vandrel;
using engine::Collider;
using engine::Object;
using engine::PhysicsWorld;
using engine::RigidBody;
using engine::World;
using test::ContactLog;
using test::steps;

namespace {

constexpr float kRadius = 0.3f;  // the season ball

enum class Target { ThinBlock, ThinVolume, GrazedPost, GrazedVolume };

struct Row {
  Target target;
  float speed;          // m/s; the final kick leaves at 8 forward and 8 across, about 11.3
  float thickness;      // along the ball's path
  float reach = 0.02f;  // how far a grazed shape's side lies inside the ball's path
};

const char* nameOf(Target t) {
  switch (t) {
    case Target::ThinBlock:
      return "thin block";
    case Target::ThinVolume:
      return "thin volume";
    case Target::GrazedPost:
      return "grazed post";
    case Target::GrazedVolume:
      return "grazed volume";
  }
  return "?";
}

// Plays one row with the ball starting `phase` of a step's travel further back, and returns the
// events the ball heard about the target, in order, without repeats.
std::vector<std::string> play(const Row& row, float phase) {
  World world;
  world.subsystem<PhysicsWorld>().setGravity({0, 0, 0});
  const float travel = row.speed * float(test::kStep);
  Object& ball = world.create("Soccer Ball");
  ball.setTag("Player");
  ball.transform().setPosition({0, 1, -1.0f - phase * travel});
  ball.add<RigidBody>(engine::RigidBodySettings{.drag = 0.0f, .angularDrag = 0.0f});
  ball.add<Collider>(Collider::sphere(kRadius));
  ContactLog& log = ball.add<ContactLog>();
  const bool grazing = row.target == Target::GrazedPost || row.target == Target::GrazedVolume;
  const bool trigger = row.target == Target::ThinVolume || row.target == Target::GrazedVolume;
  // A grazed shape stands beside the path, its side `reach` inside the ball's reach.
  const float side = 0.4f;
  glm::vec3 size = grazing ? glm::vec3(side, 2, row.thickness) : glm::vec3(4, 4, row.thickness);
  glm::vec3 centre = grazing ? glm::vec3(kRadius - row.reach + side / 2, 1, 1) : glm::vec3(0, 1, 1);
  Object& target = test::makeBox(world, "Target", centre, size, trigger);
  target.get<Collider>()->setMaterial({.bounciness = 0.3f, .friction = 0.0f});
  ball.get<Collider>()->setMaterial({.bounciness = 0.3f, .friction = 0.0f});
  ball.get<RigidBody>()->setVelocity({0, 0, row.speed});
  // Long enough to reach it, pass or bounce, and get clear again at the slowest speed.
  steps(world, int(std::ceil(6.0f / travel)) + 10);
  std::vector<std::string> out;
  for (const auto& e : log.events)
    if (e.ends_with(":Target") && e.find("-stay") == std::string::npos && (out.empty() || out.back() != e))
      out.push_back(e);
  return out;
}

}  // namespace

TEST(ContactSpeeds, EveryRowReportsOneEnterAndOneExit) {
  std::vector<Row> rows;
  for (float speed : {2.0f, 4.4f, 8.0f, 11.3f}) {
    rows.push_back({Target::ThinBlock, speed, 0.05f});
    rows.push_back({Target::ThinVolume, speed, 0.02f});
    rows.push_back({Target::GrazedPost, speed, 0.05f});
    rows.push_back({Target::GrazedVolume, speed, 0.02f});
    rows.push_back({Target::GrazedVolume, speed, 0.02f, 0.005f});
  }
  std::ostringstream misses;
  int failed = 0;
  for (const Row& row : rows) {
    for (float phase : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
      const std::string kind =
          row.target == Target::ThinVolume || row.target == Target::GrazedVolume ? "trigger" : "collision";
      std::vector<std::string> expected{kind + "-enter:Target", kind + "-exit:Target"};
      std::vector<std::string> got = play(row, phase);
      if (got == expected) continue;
      ++failed;
      misses << nameOf(row.target) << " (reach " << row.reach << ") at " << row.speed << " m/s, phase "
             << phase << ":";
      for (const auto& e : got) misses << " " << e;
      if (got.empty()) misses << " nothing";
      misses << "\n";
    }
  }
  EXPECT_EQ(failed, 0) << misses.str();
}
