// The cost of one durable preferences write on the SQLite store, beside the whole-file rewrite
// a phone's key-value file does (every key serialised into one file, synced, renamed into place),
// for 60 and 600 keys. Then the figure that matters on a phone: a durable write against the
// cheapest durable write the disk has, one 4 KiB pwrite + fdatasync over a block that exists,
// taken in turns from a fresh data folder so that the machine's load falls on both alike. The
// goal is at most 1.2x. The folders are made under TMPDIR (default /tmp): keep it on the disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "platform/sqlite_prefs_store.hpp"

using namespace vandrel::platform;
using namespace vandrel::base;
namespace fs = std::filesystem;

namespace {

// Times durable writes against two stores in a temporary directory of their own, removed at the
// end. The SQLite cases fill a store first and then time single writes or a transaction of two;
// the baseline keeps its values in a map and writes out the whole file on each pass. The process
// id in the directory name keeps simultaneous runs apart, and whatever an earlier run left under
// that name is deleted first.
fs::path freshDir(const char* name) {
  fs::path d = fs::temp_directory_path() / ("vandrel-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string keyName(std::int64_t i) {
  return "Key" + std::to_string(i);
}

// One transaction around all keys spares the setup a commit per key. The type follows i % 3, so 60
// keys give 20 integers, 20 floats and 20 texts.
void fill(PrefsStore& store, std::int64_t keys) {
  store.transaction([&] {
    for (std::int64_t i = 0; i < keys; ++i) {
      if (i % 3 == 0)
        store.setInt(keyName(i), static_cast<std::int32_t>(i));
      else if (i % 3 == 1)
        store.setFloat(keyName(i), static_cast<float>(i) * 0.5f);
      else
        store.setText(keyName(i), "text value " + std::to_string(i));
    }
  });
}

void BM_SqliteDurableWrite(benchmark::State& state) {
  Log::setStderrEnabled(false);
  fs::path dir = freshDir("sqlite");
  FakeWallClock clock;
  auto store = SqlitePrefsStore::open(dir / "prefs.db", clock);
  const std::int64_t keys = state.range(0);
  fill(*store, keys);
  std::int32_t n = 0;
  for (auto _ : state) {
    // Steps through the integer keys only: 60 and 600 are multiples of 3, so the remainder is one
    // too. With 60 keys, n = 19 writes Key57 and n = 20 is back at Key0.
    store->setInt(keyName((n * 3) % keys), n);
    ++n;
  }
  state.SetLabel(std::to_string(keys) + " keys");
  // The store is let go before its directory is deleted from under it.
  store.reset();
  fs::remove_all(dir);
}

// "Balls" and its tag together, as the game writes them.
void BM_SqliteDurableTaggedPair(benchmark::State& state) {
  Log::setStderrEnabled(false);
  fs::path dir = freshDir("pair");
  FakeWallClock clock;
  auto store = SqlitePrefsStore::open(dir / "prefs.db", clock);
  fill(*store, state.range(0));
  std::int32_t n = 0;
  for (auto _ : state) {
    // The transaction makes the two writes one commit, so both values change together or not at
    // all.
    store->transaction([&] {
      store->setInt("Balls", n);
      store->setText("encod1", "A9-99-3E-36-47-06-81-6A-BA-3E-25-71-78-50-C2-6C-9C-D0-D8-9D");
    });
    ++n;
  }
  state.SetLabel(std::to_string(state.range(0)) + " keys");
  store.reset();
  fs::remove_all(dir);
}

// The baseline: every write serialises all keys to one XML file and syncs it.
void BM_WholeFileRewrite(benchmark::State& state) {
  fs::path dir = freshDir("whole");
  std::map<std::string, std::string> values;
  const std::int64_t keys = state.range(0);
  for (std::int64_t i = 0; i < keys; ++i) values[keyName(i)] = "text value " + std::to_string(i);
  // Both names are in one directory, so the rename stays within a file system and can replace the
  // old file in one step.
  fs::path file = dir / "prefs.xml", temp = dir / "prefs.xml.new";
  std::int32_t n = 0;
  for (auto _ : state) {
    values[keyName((n * 3) % keys)] = std::to_string(n);
    ++n;
    std::string text = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [k, v] : values) text += "    <string name=\"" + k + "\">" + v + "</string>\n";
    text += "</map>\n";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A short write counts as a failure too. The sync comes before the rename, so the final name
    // is not given to data still waiting to reach the disk.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    ::close(fd);
    std::rename(temp.c_str(), file.c_str());
  }
  state.SetLabel(std::to_string(keys) + " keys");
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SqliteDurableWrite)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteDurableTaggedPair)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFileRewrite)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// A durable write of the store (a value and its tag, as the game writes progress) and one 4 KiB
// pwrite + fdatasync, in turns, from a fresh data folder; every commit counts, checkpoints too.
bool compareWithOneSync(int rounds) {
  fs::path dir = freshDir("compare");
  FakeWallClock clock;
  auto store = SqlitePrefsStore::open(dir / "prefs.db", clock);
  fill(*store, 60);
  const fs::path raw = dir / "one-block";
  int fd = ::open(raw.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string block(4096, 'v');
  if (fd < 0 || ::pwrite(fd, block.data(), block.size(), 0) != 4096 || ::fdatasync(fd) != 0) {
    std::fprintf(stderr, "prefs_store_bench: cannot write %s\n", raw.c_str());
    return false;
  }
  using Clock = std::chrono::steady_clock;
  auto micros = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
  };
  std::vector<double> durable, oneSync;
  const std::uint64_t commitsBefore = store->commits();
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    store->transaction([&] {
      store->setInt("Balls", i);
      store->setText("encod1", "tag " + std::to_string(i));
    });
    auto t1 = Clock::now();
    block[0] = static_cast<char>('a' + i % 26);
    if (::pwrite(fd, block.data(), block.size(), 0) != 4096 || ::fdatasync(fd) != 0) {
      std::fprintf(stderr, "prefs_store_bench: the raw write failed\n");
      return false;
    }
    auto t2 = Clock::now();
    durable.push_back(micros(t0, t1));
    oneSync.push_back(micros(t1, t2));
  }
  ::close(fd);
  const bool allCommitted = store->commits() - commitsBefore == static_cast<std::uint64_t>(rounds) &&
                            store->saving() == SqlitePrefsStore::Saving::OnDisk;
  store.reset();
  fs::remove_all(dir);
  if (!allCommitted) {
    std::fprintf(stderr, "prefs_store_bench: the store did not commit every write\n");
    return false;
  }
  std::printf(
      "durable write vs one 4 KiB pwrite + fdatasync on the same disk (%d each, in turns, fresh data folder "
      "under %s): mean %.0f us vs %.0f us = %.2fx, median %.0f us vs %.0f us = %.2fx\n",
      rounds, fs::temp_directory_path().c_str(), mean(durable), mean(oneSync), mean(durable) / mean(oneSync),
      median(durable), median(oneSync), median(durable) / median(oneSync));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Log::setStderrEnabled(false);
  return compareWithOneSync(600) ? 0 : 1;
}
