// Animator: parameters, states, transitions, clocks and keyframe tracks.

#include <gtest/gtest.h>

#include <memory>

#include "base/log.hpp"
#include "engine/anim/animated_properties.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"

using namespace vandrel;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::KeyframeTrack;
using engine::Object;
using engine::World;
using Mode = engine::TransitionCondition::Mode;

namespace {

// Advances the world in fixed steps of 1/60 s, so 60 frames are one second and the expected times
// below can be counted in frames.
void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.tick(1.0 / 60.0);
}

// A gate: "closed" until the bool "Open" is set, then "open" (2 s) slides the child "Door" up.
engine::ControllerRef gateController() {
  // "closed" lasts 1 s and loops; "open" lasts 2 s and does not. Neither transition has an exit
  // time, so the bool alone decides, and the door's height is 4 times the normalized time while it
  // opens.
  AnimatorController c;
  c.parameters = {{"Open", engine::AnimatorParameter::Kind::Bool, false}};
  engine::AnimatorLayer base;
  base.name = "Base";
  base.states = {
      {"closed", 1.0f, true, 1.0f, {}},
      {"open", 2.0f, false, 1.0f, {KeyframeTrack::position("Door", {{0.0f, {0, 0, 0}}, {2.0f, {0, 4, 0}}})}}};
  base.transitions = {{"closed", "open", {{"Open", Mode::IfTrue}}, std::nullopt, false},
                      {"open", "closed", {{"Open", Mode::IfFalse}}, std::nullopt, false}};
  c.layers.push_back(base);
  return std::make_shared<AnimatorController>(c);
}

// Stands in for a component that tracks can drive. The return value tells whether the property was
// taken, so a float under a name other than "glow" is turned down and changes nothing.
struct Tinted : engine::Component, engine::AnimatedProperties {
  glm::vec4 colour{1.0f};
  float glow = 0.0f;
  bool setAnimatedColour(const glm::vec4& c) override {
    colour = c;
    return true;
  }
  bool setAnimatedFloat(std::string_view name, float v) override {
    if (name != "glow") return false;
    glow = v;
    return true;
  }
};

}  // namespace

TEST(Animator, ABoolSwitchesTheStateAndNormalizedTimeFollowsItsClock) {
  struct Case {
    double timeScale;
    engine::AnimatorClock clock;
    bool switches;
    double normalizedAfterTwoSeconds;
  } cases[] = {
      {1.0, engine::AnimatorClock::GameTime, true, 1.0},
      {0.5, engine::AnimatorClock::GameTime, true, 0.5},
      {0.0, engine::AnimatorClock::GameTime, false, 0.0},  // stands still, no transition either
      {0.0, engine::AnimatorClock::RealTime, true, 1.0},
  };
  for (const Case& c : cases) {
    World world;
    Object& gate = world.create("Gate");
    gate.addChild("Door");
    auto& animator = gate.add<Animator>(gateController());
    animator.setClock(c.clock);
    // 30 frames are 0.5 s, half of the looping 1 s state. This is the 0.5 that the frozen case
    // must still show at the end.
    runFrames(world, 30);
    EXPECT_EQ(animator.currentStateName(), "closed");

    world.setTimeScale(c.timeScale);
    animator.setBool("Open", true);
    // The frame that makes the switch enters "open" at 0 and adds no time to it. The next 120
    // frames are therefore exactly 2 s: one full length at scale 1 and half of it at scale 0.5.
    runFrames(world, 1);
    EXPECT_EQ(animator.currentStateName(), c.switches ? "open" : "closed") << c.timeScale;
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), c.switches ? 0.0 : 0.5);
    runFrames(world, 120);
    if (!c.switches) {
      EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.5) << "a frozen clock keeps the time";
      continue;
    }
    EXPECT_NEAR(animator.normalizedTime(), c.normalizedAfterTwoSeconds, 1e-9) << c.timeScale;
    EXPECT_NEAR(gate.findChild("Door")->transform().localPosition().y, 4.0f * c.normalizedAfterTwoSeconds,
                1e-4);
    // "open" does not loop, yet its normalized time is not held at 1. Exit times and callers can
    // rely on it to tell that a state has ended.
    runFrames(world, 1);
    if (c.normalizedAfterTwoSeconds >= 1.0) {
      EXPECT_GT(animator.normalizedTime(), 1.0) << "it goes on growing";
    }
  }
}

TEST(Animator, TriggersAreUsedOnceAndExitTimesWaitForTheState) {
  AnimatorController c;
  c.parameters = {{"Kick", engine::AnimatorParameter::Kind::Trigger, false}};
  engine::AnimatorLayer base;
  base.states = {{"idle", 1.0f, true, 1.0f, {}}, {"kick", 0.5f, false, 1.0f, {}}};
  // The first transition names no source state and still leads out of "idle". The second has no
  // condition, only an exit time of 1.0, so it waits until "kick" has played its whole 0.5 s.
  base.transitions = {{"", "kick", {{"Kick", Mode::Trigger}}, std::nullopt, false},
                      {"kick", "idle", {}, 1.0f, false}};
  c.layers.push_back(base);
  World world;
  auto& animator = world.create("Footballer").add<Animator>(std::make_shared<AnimatorController>(c));
  animator.setTrigger("Kick");
  runFrames(world, 1);
  EXPECT_EQ(animator.currentStateName(), "kick");
  // Taking the transition uses the trigger up. If it stayed set, "kick" could be entered again
  // without a new call.
  EXPECT_FALSE(animator.getBool("Kick"));
  runFrames(world, 29);  // 0.483 s: not at the end yet
  EXPECT_EQ(animator.currentStateName(), "kick");
  // "kick" was entered at 0 on the first frame, so 31 frames have now passed, or 0.517 s. One
  // frame beyond the 0.5 s end keeps rounding from deciding the result.
  runFrames(world, 2);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST(Animator, TracksDriveTransformColourNumbersAndActiveFlags) {
  AnimatorState panel{"slide", 1.0f, false, 1.0f, {}};
  // The first argument is the object to drive: "" is the animator's own object and a name is one
  // of its children.
  panel.tracks = {
      KeyframeTrack::position("", {{0.0f, {-10, 0, 0}}, {1.0f, {0, 0, 0}}}),
      KeyframeTrack::rotation("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}}),
      KeyframeTrack::scale("Arm", {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}}}),
      KeyframeTrack::colour("Face", {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}}),
      KeyframeTrack::number("Face", "glow", {{0.0f, 0.0f}, {1.0f, 10.0f}}),
      KeyframeTrack::active("Star", {{0.0f, false}, {0.75f, true}}),
  };
  World world;
  Object& root = world.create("Panel");
  root.addChild("Arm");
  auto& face = root.addChild("Face").add<Tinted>();
  Object& star = root.addChild("Star");
  // The controller has a single state, so "slide" plays from the first frame without a parameter
  // being set.
  auto& animator =
      root.add<Animator>(std::make_shared<AnimatorController>(engine::boolSwitchedController({panel})));
  runFrames(world, 1);
  EXPECT_FALSE(star.activeSelf()) << "the first pose is written at once";

  // No transition is involved, so the first frame already counted: 1 + 29 frames are 0.5 s.
  runFrames(world, 29);  // 0.5 s
  // Halfway through, blended values are midway between their keys: -10 to 0 gives -5, 90 degrees
  // gives 45, and red fades to 0.5. The star's flag changes at 0.75 s and still has its first
  // value.
  EXPECT_NEAR(root.transform().localPosition().x, -5.0f, 1e-4);
  EXPECT_NEAR(root.findChild("Arm")->transform().localEulerAngles().y, 45.0f, 1e-3);
  EXPECT_NEAR(root.findChild("Arm")->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_NEAR(face.colour.r, 0.5f, 1e-4);
  EXPECT_NEAR(face.glow, 5.0f, 1e-4);
  EXPECT_FALSE(star.activeSelf()) << "active flags step, never blend";

  animator.setEnabled(false);  // the pose freezes
  runFrames(world, 60);
  EXPECT_NEAR(root.transform().localPosition().x, -5.0f, 1e-4);
  EXPECT_FALSE(star.activeSelf());

  animator.setEnabled(true);  // starts again from the default state
  // No frame has run since the animator was enabled, so enabling itself must write the first pose;
  // otherwise the old one would be seen for a frame.
  EXPECT_NEAR(root.transform().localPosition().x, -10.0f, 1e-4);
  // 2 s is twice the length of the state, so a state that looped would not reliably rest on its
  // last key.
  runFrames(world, 120);
  EXPECT_TRUE(star.activeSelf());
  EXPECT_NEAR(root.transform().localPosition().x, 0.0f, 1e-4)
      << "a state that does not loop holds its last pose";
}

TEST(Animator, PlayRestartAndSpeed) {
  // Moves a child from x = 0 to 1 in one second, so its x can be read as the normalized time of
  // the state.
  auto track = [](const char* child) {
    return KeyframeTrack::position(child, {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}});
  };
  AnimatorController c;
  // Both layers have a "MainMenuBack" state but drive different children, A and B, so neither
  // overwrites the pose of the other.
  engine::AnimatorLayer body, face;
  body.name = "Body";
  body.states = {{"Idle", 1.0f, true, 1.0f, {}}, {"MainMenuBack", 1.0f, false, 1.0f, {track("A")}}};
  face.name = "Face";
  face.states = {{"Blink", 1.0f, true, 1.0f, {}}, {"MainMenuBack", 1.0f, false, 1.0f, {track("B")}}};
  c.layers = {body, face};
  World world;
  Object& root = world.create("Menu");
  root.addChild("A");
  root.addChild("B");
  auto& animator = root.add<Animator>(std::make_shared<AnimatorController>(c));
  runFrames(world, 10);

  ASSERT_TRUE(animator.play("MainMenuBack"));  // every layer that has it, from the start
  EXPECT_EQ(animator.currentStateName(0), "MainMenuBack");
  EXPECT_EQ(animator.currentStateName(1), "MainMenuBack");
  EXPECT_DOUBLE_EQ(animator.normalizedTime(1), 0.0);

  // At half speed, 60 frames move a 1 s state on by only 0.5.
  animator.setSpeed(0.5f);
  runFrames(world, 60);
  EXPECT_NEAR(animator.normalizedTime(0), 0.5, 1e-9);
  EXPECT_NEAR(root.findChild("B")->transform().localPosition().x, 0.5f, 1e-4);

  animator.restart();
  EXPECT_DOUBLE_EQ(animator.normalizedTime(0), 0.0);
  EXPECT_NEAR(root.findChild("A")->transform().localPosition().x, 0.0f, 1e-6) << "the pose follows at once";

  // With a layer given, only that layer changes, and the last argument is the normalized time to
  // start from.
  EXPECT_TRUE(animator.play("Blink", 1, 0.5f));
  EXPECT_EQ(animator.currentStateName(0), "MainMenuBack");
  EXPECT_EQ(animator.currentStateName(1), "Blink");
  EXPECT_DOUBLE_EQ(animator.normalizedTime(1), 0.5);
  // A name that no layer has gives false, and the states stay as they were.
  EXPECT_FALSE(animator.play("Dance"));
  animator.restartFromDefault();
  EXPECT_EQ(animator.currentStateName(0), "Idle");

  // A state played while switched off is where it starts when switched on again.
  animator.setEnabled(false);
  animator.play("MainMenuBack", 0);
  animator.setEnabled(true);
  EXPECT_EQ(animator.currentStateName(0), "MainMenuBack");
  // The state chosen while switched off is used for one start only. Switching off and on again
  // without a new play goes back to the default.
  animator.setEnabled(false);
  animator.setEnabled(true);
  EXPECT_EQ(animator.currentStateName(0), "Idle");
}

TEST(Animator, UnknownNamesHaveNoEffectAndAreLoggedOnce) {
  std::vector<std::string> lines;
  // Only lines of the "anim" area are counted, so messages from other parts of the engine cannot
  // upset the totals.
  int sink = base::Log::addSink([&](base::LogLevel, std::string_view area, std::string_view m) {
    if (area == "anim") lines.emplace_back(m);
  });
  World world;
  AnimatorController broken = engine::boolSwitchedController({{"idle", 1.0f, true, 1.0f, {}}});
  // Adds one transition with two mistakes, a target state and a parameter that do not exist. Both
  // are reported when the animator is added, before a frame runs.
  broken.layers[0].transitions.push_back({"idle", "ghost", {{"nope", Mode::IfTrue}}, std::nullopt, false});
  auto& animator = world.create("Keeper").add<Animator>(std::make_shared<AnimatorController>(broken));
  EXPECT_EQ(lines.size(), 2u);  // unknown state and unknown parameter
  animator.setBool("Jump", true);
  animator.setBool("Jump", true);
  EXPECT_FALSE(animator.getBool("Jump"));
  // The broken transition is looked at again on these frames but must neither fire nor log again.
  runFrames(world, 5);
  EXPECT_EQ(animator.currentStateName(), "idle");
  // Two lines from the controller and one for "Jump", although that name was used three times.
  EXPECT_EQ(lines.size(), 3u);
  base::Log::removeSink(sink);
}
