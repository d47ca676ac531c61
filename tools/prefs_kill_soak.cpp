// Soak test of the preferences store against killed processes. A writer plays on a clock of its
// own, one second a step: every step it adds a second to the play time "Timer" (a deferred
// write), and now and then it stores a progress pair, value and tag, in a transaction (durable);
// it reports each step through a pipe once its writes have returned. It is killed with SIGKILL at
// a random moment, again and again. After every kill the store must open cleanly, hold a
// matching pair (or none), hold at least the last progress whose commit had returned, and hold a
// play time at most kDeferSeconds behind the last one written.
//
//   prefs_kill_soak [--kills N] [--dir DIR] [--seed S]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/log.hpp"
#include "game/state/keys.hpp"
#include "platform/sqlite_prefs_store.hpp"

using namespace vandrel::platform;
using namespace vandrel::base;
namespace fs = std::filesystem;
namespace keys = vandrel::game::keys;

// The store itself is under test, so the pairs are written to it directly, with a tag of their own
// (not the game's tag rule), under the game's key names.
static constexpr std::string_view kValue = keys::Balls.name, kTag = keys::BallsTag.name,
                                  kTimer = keys::Timer.name;

static std::string tagOf(std::int32_t value) {
  return "tag-" + std::to_string(value * 7 + 3);
}

// What the writer had when a step's writes returned.
struct Step {
  std::int32_t progress;
  float timer;
};

[[noreturn]] static void writer(const fs::path& db, int report, unsigned seed) {
  FakeWallClock clock;
  auto store = SqlitePrefsStore::open(db, clock);
  std::mt19937 random(seed);
  // Progress comes 1 to 90 play seconds apart, so the play time waits for it, or for its 30 s.
  std::uniform_int_distribution<int> gap(1, 90);
  Step step{store->getInt(kValue), store->getFloat(kTimer)};
  for (int untilProgress = gap(random);; --untilProgress) {
    clock.advance(1);
    step.timer += 1.0f;
    store->write(kTimer, step.timer, Durability::Later);
    if (untilProgress == 0) {
      ++step.progress;
      store->transaction([&] {
        store->setInt(kValue, step.progress);
        store->setText(kTag, tagOf(step.progress));
      });
      untilProgress = gap(random);
    }
    store->saveDue();  // the frame loop's call
    if (::write(report, &step, sizeof step) != sizeof step) ::_exit(3);
  }
}

int main(int argc, char** argv) {
  int kills = 1000;
  unsigned seed = 1;
  fs::path dir = fs::temp_directory_path() / ("vandrel-kill-soak-" + std::to_string(::getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (a == "--dir")
      dir = argv[i + 1];
    else if (a == "--seed")
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "usage: prefs_kill_soak [--kills N] [--dir DIR] [--seed S]\n");
      return 2;
    }
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path db = dir / "prefs.db";
  Log::setStderrEnabled(false);
  std::mt19937 random(seed);
  int torn = 0, lost = 0, damaged = 0, timerBeyond = 0;
  long long commits = 0;
  std::int32_t previous = 0;
  float worstTimerLoss = 0.0f;
  double timerLossSum = 0.0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
      ::close(fds[0]);
      writer(db, fds[1], seed + static_cast<unsigned>(k));
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<int>(1'000, 30'000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    Step last{previous, 0.0f}, v{};
    bool reported = false;
    while (::read(fds[0], &v, sizeof v) == sizeof v) {
      last = v;
      reported = true;
    }
    ::close(fds[0]);

    int logged = 0;
    int sink = Log::addSink(
        [&](LogLevel level, std::string_view, std::string_view) { logged += level >= LogLevel::Error; });
    FakeWallClock clock;
    auto store = SqlitePrefsStore::open(db, clock);
    Log::removeSink(sink);
    damaged += logged > 0;
    std::int32_t balls = store->getInt(kValue);
    bool matches = store->hasKey(kValue) ? store->getText(kTag) == tagOf(balls) : !store->hasKey(kTag);
    torn += !matches;
    lost += balls < last.progress;
    if (reported) {
      const float timerLoss = last.timer - store->getFloat(kTimer);
      worstTimerLoss = std::max(worstTimerLoss, timerLoss);
      timerLossSum += timerLoss;
      // The store may also hold the one step whose report the kill cut off.
      timerBeyond += timerLoss > static_cast<float>(kDeferSeconds) || timerLoss < -1.0f;
    }
    commits += balls - previous;
    previous = balls;
  }
  std::printf(
      "prefs kill soak: %d kills, %lld progress commits in all, %d torn pairs, %d lost progress commits, %d "
      "damaged opens; play time lost at a kill: at most %.0f s, %.1f s on average (limit %lld s), %d kills "
      "beyond it\n",
      kills, commits, torn, lost, damaged, static_cast<double>(worstTimerLoss), timerLossSum / kills,
      static_cast<long long>(kDeferSeconds), timerBeyond);
  fs::remove_all(dir);
  return torn || lost || damaged || timerBeyond ? 1 : 0;
}
