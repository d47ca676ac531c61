// How fast the headless simulator runs the game: simulated seconds per wall-clock second of a
// seeded autoplay run from a fresh install (a fresh data folder each run), the way
// `vandrel --headless --autoplay --seconds 600 --seed 1` runs it. The goal is 1,500x or more on a
// Release build with the data folder on disk. Prints one line per run and the best and median
// figures. Each run also gives its CPU seconds (the difference is time spent waiting for the
// disk) and its durable writes per minute of play: the syncs of the preferences store's files,
// and of every file (the embedded game server's included). The goal is at most 10 for the store.
//
//   sim_speed [--seconds S] [--seed N] [--runs R] [--data-root DIR]
//
// The fresh data folders are made under DIR (default /tmp). Under a memory file system
// (--data-root /dev/shm) the figure is the simulator's alone; on a disk every synced write of the
// store waits for the disk as well.

#include <dlfcn.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_runner.hpp"
#include "base/log.hpp"

namespace {

// Syncs counted by the interposed fsync and fdatasync below: every sync of the process, and those
// of the preferences store's files (prefs.db and its log).
std::atomic<long> allSyncs{0}, prefsSyncs{0};

void countSync(int fd) {
  ++allSyncs;
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n > 0 &&
      std::string_view(target, static_cast<std::size_t>(n)).find("/prefs.db") != std::string_view::npos)
    ++prefsSyncs;
}

template <typename Sync>
Sync real(const char* name) {
  return reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's syncs, counted on their way (SQLite and the server reach them through here).
extern "C" int fsync(int fd) {
  static const auto sync = real<int (*)(int)>("fsync");
  countSync(fd);
  return sync(fd);
}
extern "C" int fdatasync(int fd) {
  static const auto sync = real<int (*)(int)>("fdatasync");
  countSync(fd);
  return sync(fd);
}

namespace {

struct Settings {
  double seconds = 600.0;
  std::uint64_t seed = 1;
  int runs = 3;
  std::string dataRoot = "/tmp";
};

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    char* end = nullptr;
    if (flag == "--seconds")
      s.seconds = std::strtod(argv[i + 1], &end);
    else if (flag == "--seed")
      s.seed = std::strtoull(argv[i + 1], &end, 10);
    else if (flag == "--runs")
      s.runs = static_cast<int>(std::strtol(argv[i + 1], &end, 10));
    else if (flag == "--data-root")
      s.dataRoot = argv[i + 1];
    else
      return false;
    if (flag != "--data-root" && (!end || *end)) return false;
  }
  return argc % 2 == 1 && s.seconds > 0.0 && s.runs > 0;
}

struct Timing {
  double wall = 0;
  double cpu = 0;
};

// Wall-clock and CPU seconds of one run, its own output (the bot's lines) kept off the terminal.
Timing timedRun(const Settings& s, const std::filesystem::path& dataDir, int& status) {
  vandrel::app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seconds = s.seconds;
  options.seed = s.seed;
  options.dataDir = dataDir.string();
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (sink) dup2(fileno(sink), STDOUT_FILENO);
  auto begin = std::chrono::steady_clock::now();
  std::clock_t cpuBegin = std::clock();
  status = vandrel::app::HeadlessRunner(options).run();
  Timing t;
  t.cpu = static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, STDOUT_FILENO);
    close(saved);
  }
  if (sink) std::fclose(sink);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr, "usage: sim_speed [--seconds S] [--seed N] [--runs R] [--data-root DIR]\n");
    return 2;
  }
  vandrel::base::Log::setStderrEnabled(false);
  std::vector<double> speeds;
  std::vector<double> cpuSpeeds;
  std::vector<double> prefsPerMinute, allPerMinute;
  for (int run = 0; run < s.runs; ++run) {
    std::string pattern = s.dataRoot + "/sim_speed_XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("sim_speed: mkdtemp");
      return 1;
    }
    std::filesystem::path dataDir(pattern.c_str());
    int status = 0;
    const long prefsBefore = prefsSyncs, allBefore = allSyncs;
    Timing t = timedRun(s, dataDir, status);
    const double minutes = s.seconds / 60.0;
    prefsPerMinute.push_back(static_cast<double>(prefsSyncs - prefsBefore) / minutes);
    allPerMinute.push_back(static_cast<double>(allSyncs - allBefore) / minutes);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (status != 0) {
      std::fprintf(stderr, "sim_speed: the run ended with status %d\n", status);
      return 1;
    }
    speeds.push_back(s.seconds / t.wall);
    cpuSpeeds.push_back(s.seconds / t.cpu);
    std::printf(
        "run %d: %.0f simulated s in %.3f wall s (%.3f CPU s): %.0fx real time; durable writes per minute of "
        "play: %.1f by the preferences store, %.1f in all\n",
        run + 1, s.seconds, t.wall, t.cpu, speeds.back(), prefsPerMinute.back(), allPerMinute.back());
  }
  std::sort(speeds.begin(), speeds.end());
  std::sort(cpuSpeeds.begin(), cpuSpeeds.end());
  std::sort(prefsPerMinute.begin(), prefsPerMinute.end());
  std::sort(allPerMinute.begin(), allPerMinute.end());
  std::printf(
      "sim_speed: seed %llu, %.0f simulated s from a fresh install under %s: best %.0fx, median %.0fx real "
      "time (median %.0fx per CPU second); median durable writes per minute of play: %.1f by the "
      "preferences store, %.1f in all\n",
      static_cast<unsigned long long>(s.seed), s.seconds, s.dataRoot.c_str(), speeds.back(),
      speeds[speeds.size() / 2], cpuSpeeds[cpuSpeeds.size() / 2], prefsPerMinute[prefsPerMinute.size() / 2],
      allPerMinute[allPerMinute.size() / 2]);
  // The figure that counts is taken on a disk: say so when the folders were in memory.
  struct statfs fs {};
  if (::statfs(s.dataRoot.c_str(), &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC))
    std::printf("sim_speed: %s is a memory file system: no sync in these runs waited for a disk\n",
                s.dataRoot.c_str());
  return 0;
}
