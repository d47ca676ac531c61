// record_course: the endless record course's cost does not grow with the run. A free run on the
// tournament scene is fast-forwarded section by section (each goal scored at once, then the
// simulated seconds until the course has moved on), and at sections 10, 1,000 and 10,000 it
// puts the same two sections in place and measures a played stretch: 600 frames of the bot dribbling up the
// section, the frame cost (the fastest of 31 stretches), the heap in use, the resident and peak memory, and
// the objects and components alive. It exits with status 1 when the frame cost or the peak memory at the last
// mark is more than 5 % above section 10's. Printed side by side, with each figure's change from section 10.
//
//   record_course [--sections N] [--screenshot FILE.png]   (Release: build/release/bench/record_course)
//
// --screenshot draws the course after the last mark, a few seconds into a section the run drew.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "app/offscreen_frame.hpp"
#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "game/record/rec_football_handler.hpp"
#include "game/record/record_map_generator.hpp"
#include "platform/services.hpp"
#include "scenes/build_list.hpp"

using namespace vandrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStretchFrames = 600;
constexpr int kRepeats = 31;  // the fastest stretch counts: the machine is shared

struct Figures {
  int section = 0;
  double frameMicros = 0.0;
  double heapMiB = 0.0, residentMiB = 0.0, peakMiB = 0.0;
  std::size_t objects = 0, components = 0;
};

double statusMiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0)
      return std::atof(line.c_str() + std::char_traits<char>::length(field)) / 1024.0;
  return 0.0;
}

std::size_t countObjects(engine::World& world) {
  std::size_t n = 0;
  world.visit([&](engine::Object&) { return ++n, true; }, true);
  return n;
}

class Run {
 public:
  Run() : services_(platform::Services::fakes()), world_(engine::WorldOptions{&services_, 42}) {
    scenes::registerBuildList(world_.scenes());
    world_.loadSceneNow(world_.scenes().indexOf("RecordMap01"));
    world_.tick(kFrame);
    ball_ = world_.find("Soccer Ball")->get<game::RecFootballHandler>();
    course_ = world_.find("MapGenerator")->get<game::RecordMapGenerator>();
    world_.find("UICanvas")->get<game::RecMainMenuHandler>()->StartWithBallBtn(3);
    bot_ = std::make_unique<app::Autoplay>(
        app::Autoplay::Hands{[this] { tap(); }, [](const std::string&) { return false; }}, quiet_);
    for (int i = 0; i < 60; ++i) frame();
  }
  ~Run() {
    if (quiet_) std::fclose(quiet_);
  }

  // One goal at once, then play on until the course has moved on and the next attempt is ready.
  void scoreSection() {
    ball_->RecBall = 1000;
    ball_->onTriggerEnter(*course_->CurrentMap.get()->findChild("Goal"));
    for (int i = 0; i < static_cast<int>(4.2 / kFrame); ++i) world_.tick(kFrame);
  }
  int section() const { return course_->MapNumber; }
  // A picture of the course as the run has drawn it, a few seconds into the current section.
  void screenshot(const std::string& path) {
    ball_->RecBall = 1000;
    for (int i = 0; i < 240; ++i) frame();
    if (auto shot = app::writeOffscreenScreenshot(world_, path); !shot.ok())
      std::fprintf(stderr, "no screenshot: %s\n", shot.error().c_str());
  }

  Figures measure() {
    Figures f;
    f.section = section();
    double best = 1e30;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      // The same two sections at every mark, played from the start for a stretch shorter than
      // the way to the goal, so that only the length of the run differs.
      world_.random().seed(7);  // the same draws, so the same play, at every mark
      placeSection(course_->CurrentMap, "RecMedium0");
      placeSection(course_->NextMap, "RecMedium1");
      ball_->RecBall = 1000;
      ball_->RePosition();
      for (int i = 0; i < 60; ++i) world_.tick(kFrame);
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kStretchFrames; ++i) frame();
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      best = std::min(best, us / kStretchFrames);
    }
    f.frameMicros = best;
    f.heapMiB = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    f.residentMiB = statusMiB("VmRSS:");
    f.peakMiB = statusMiB("VmHWM:");
    f.objects = countObjects(world_);
    f.components = world_.liveComponentCount();
    if (std::getenv("RECORD_COURSE_ROOTS")) {
      std::map<std::string, int> roots;
      for (const auto& r : world_.roots()) ++roots[r->name()];
      for (const auto& [name, n] : roots) std::fprintf(stderr, "  %s x%d\n", name.c_str(), n);
    }
    return f;
  }

 private:
  void placeSection(engine::Handle<engine::Object>& slot, const char* name) {
    glm::vec3 at(0.0f);
    slot.with([&](engine::Object& o) {
      at = o.transform().position();
      world_.destroy(o);
    });
    slot = world_.instantiate(name, at);
  }
  void tap() {
    at_ = world_.subsystem<engine::ui::UiSystem>().tapPoint();
    world_.input().queuePointer({0, engine::PointerEvent::Phase::Down, at_});
    down_ = true;
  }
  void frame() {
    if (down_) {
      world_.input().queuePointer({0, engine::PointerEvent::Phase::Up, at_});
      down_ = false;
    } else {
      bot_->beforeFrame(world_);
    }
    world_.tick(kFrame);
  }

  platform::Services services_;
  engine::World world_;
  game::RecFootballHandler* ball_ = nullptr;
  game::RecordMapGenerator* course_ = nullptr;
  std::FILE* quiet_ = std::fopen("/dev/null", "w");
  std::unique_ptr<app::Autoplay> bot_;
  glm::vec2 at_{0.0f};
  bool down_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  int last = 10000;
  std::string picture;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--sections") last = std::max(10, std::atoi(argv[++i]));
    if (std::string(argv[i]) == "--screenshot") picture = argv[++i];
  }
  base::Log::setMinLevel(base::LogLevel::Warning);
  std::vector<int> marks{10};
  for (int mark : {100, 1000, 3000})
    if (std::getenv("RECORD_COURSE_MORE") && mark < last) marks.push_back(mark);
  if (last >= 1000 && !std::getenv("RECORD_COURSE_MORE")) marks.push_back(1000);
  if (last > 1000 || marks.size() == 1) marks.push_back(last);

  Run run;
  std::vector<Figures> figures;
  auto start = std::chrono::steady_clock::now();
  for (int mark : marks) {
    while (run.section() < mark) run.scoreSection();
    if (figures.empty()) run.measure();  // a first pass warms the caches, so it is not counted
    figures.push_back(run.measure());
    std::fprintf(stderr, "section %d reached after %.1f s\n", mark,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  // After the figures (drawing loads the renderer): two more sections as the run draws them.
  if (!picture.empty()) {
    run.scoreSection();
    run.scoreSection();
    run.screenshot(picture);
  }

  const Figures& base = figures.front();
  auto change = [](double v, double b) { return b > 0 ? 100.0 * (v - b) / b : 0.0; };
  std::printf("| figure |");
  for (const Figures& f : figures) std::printf(" section %d |", f.section);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < figures.size(); ++i) std::printf("---|");
  std::printf("\n");
  auto row = [&](const char* name, auto get, const char* unit) {
    std::printf("| %s |", name);
    for (const Figures& f : figures) {
      double v = static_cast<double>(get(f));
      if (&f == &base)
        std::printf(" %.2f %s |", v, unit);
      else
        std::printf(" %.2f %s (%+.1f %%) |", v, unit, change(v, static_cast<double>(get(base))));
    }
    std::printf("\n");
  };
  row(
      "frame cost", [](const Figures& f) { return f.frameMicros; }, "us");
  row(
      "heap in use", [](const Figures& f) { return f.heapMiB; }, "MiB");
  row(
      "resident", [](const Figures& f) { return f.residentMiB; }, "MiB");
  row(
      "peak resident", [](const Figures& f) { return f.peakMiB; }, "MiB");
  row(
      "objects", [](const Figures& f) { return static_cast<double>(f.objects); }, "");
  row(
      "components", [](const Figures& f) { return static_cast<double>(f.components); }, "");
  const Figures& deep = figures.back();
  // The heap in use is shown too: it steps once to the capacities (world tables, physics arrays)
  // of the densest pair of sections met so far and then stays, whatever the section count.
  bool flat = change(deep.frameMicros, base.frameMicros) <= 5.0 &&
              change(deep.peakMiB, base.peakMiB) <= 5.0 && deep.objects == base.objects;
  std::printf(
      "\nat section %d: %s (frame cost and peak memory within 5 %% of section %d, the same objects)\n",
      deep.section, flat ? "flat" : "NOT flat", base.section);
  return flat ? 0 : 1;
}
