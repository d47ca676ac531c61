// Soak test of the preferences store against killed processes: a writer stores value/tag pairs in
// transactions and reports each commit through a pipe; it is killed with SIGKILL at a random
// moment, again and again. After every kill the store must open cleanly, hold a matching pair
// (or none), and hold at least the last value whose commit had returned.
//
//   prefs_kill_soak [--kills N] [--dir DIR] [--seed S]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/log.hpp"
#include "game/state/keys.hpp"
#include "platform/sqlite_prefs_store.hpp"

using namespace vandrel::platform;
namespace fs = std::filesystem;
namespace keys = vandrel::game::keys;

// The store itself is under test, so the pairs are written to it directly, with a tag of their own
// (not the game's tag rule), under the game's key names.
static constexpr std::string_view kValue = keys::Balls.name, kTag = keys::BallsTag.name,
                                  kTimer = keys::Timer.name;

static std::string tagOf(std::int32_t value) {
  return "tag-" + std::to_string(value * 7 + 3);
}

[[noreturn]] static void writer(const fs::path& db, int report) {
  FakeWallClock clock;
  auto store = SqlitePrefsStore::open(db, clock);
  for (std::int32_t i = store->getInt(kValue) + 1;; ++i) {
    store->transaction([&] {
      store->setInt(kValue, i);
      store->setText(kTag, tagOf(i));
      store->setFloat(kTimer, static_cast<float>(i) * 0.25f);
    });
    if (::write(report, &i, sizeof i) != sizeof i) ::_exit(3);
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
  int torn = 0, lost = 0, damaged = 0;
  long long commits = 0;
  std::int32_t previous = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
      ::close(fds[0]);
      writer(db, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<int>(1'000, 30'000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::int32_t last = 0, v;
    while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ::close(fds[0]);

    int logged = 0;
    int sink = Log::addSink(
        [&](LogLevel level, std::string_view, std::string_view) { logged += level >= LogLevel::Error; });
    FakeWallClock clock;
    auto store = SqlitePrefsStore::open(db, clock);
    Log::removeSink(sink);
    damaged += logged > 0;
    std::int32_t balls = store->getInt(kValue);
    bool matches = store->hasKey(kValue) ? store->getText(kTag) == tagOf(balls) &&
                                               store->getFloat(kTimer) == static_cast<float>(balls) * 0.25f
                                         : !store->hasKey(kTag);
    torn += !matches;
    lost += balls < last;
    commits += balls - previous;
    previous = balls;
  }
  std::printf(
      "prefs kill soak: %d kills, %lld commits in all, %d torn pairs, %d lost commits, %d damaged opens\n",
      kills, commits, torn, lost, damaged);
  fs::remove_all(dir);
  return torn || lost || damaged ? 1 : 0;
}
