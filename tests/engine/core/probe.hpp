/*
 * Counts a component's callbacks and writes them as "label.what" into a journal the test owns,
 * while runFrames drives the world by hand at a constant frame time.
 */
#pragma once
// A component that records which callbacks reached it, in order.

#include <string>
#include <vector>

#include "base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace vandrel::test {

struct Probe : engine::Component {
  // Not owned. The world's teardown still writes to it, so it must outlive the world; null turns
  // recording off.
  std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  int updates = 0;
  int fixedSteps = 0;
  int starts = 0;

  void note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onStart() override {
    ++starts;
    note("start");
  }
  void onUpdate() override {
    ++updates;
    note("update");
  }
  // Counted but not noted, so journals do not depend on how steps fall on frames.
  void onFixedUpdate() override { ++fixedSteps; }
  void onDestroy() override { note("destroy"); }
};

inline void runFrames(engine::World& world, int frames, double dt = 1.0 / 60.0) {
  for (int i = 0; i < frames; ++i) world.tick(dt);
}

}  // namespace vandrel::test
