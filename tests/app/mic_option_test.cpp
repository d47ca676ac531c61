// The runner's --mic-wav option: a good file is taken, a missing or broken one stops the run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/wav_file.hpp"
#include "vandrel_process.hpp"

namespace {

using ProgramRun = vandrel::test::ProcessRun;
// Real WAV files on disk are handed to the binary through --mic-wav, and the result is judged by
// exit status and console text. The file helper returns the full path, which the test passes on
// the command line, looks for in the error text and finally deletes.
ProgramRun runProgram(const std::string& args) {
  return vandrel::test::runVandrel(args);
}

std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The process id keeps test processes running side by side from overwriting each other's files.
  auto path =
      std::filesystem::temp_directory_path() / ("vandrel-mic-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace

TEST(MicWavOption, AGoodFileRunsAndABadOneExitsNamingIt) {
  vandrel::engine::SoundClip shout;
  shout.samples.assign(4410, 0.5f);
  std::string good = writeFile("good.wav", vandrel::engine::encodeWav16(shout));
  // Six bytes end inside the eight-byte RIFF chunk header, so the file exists but cannot be
  // decoded.
  std::string broken = writeFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2});

  ProgramRun ok = runProgram("--headless --seconds 0.5 --mic-wav " + good);
  EXPECT_EQ(ok.status, 0) << ok.output;

  for (const std::string& path : {broken, std::string("/nonexistent/shout.wav")}) {
    ProgramRun bad = runProgram("--headless --seconds 0.5 --mic-wav " + path);
    EXPECT_NE(bad.status, 0) << path;
    EXPECT_NE(bad.output.find("--mic-wav"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find(path), std::string::npos) << bad.output;
  }
  // The checks above are all EXPECTs, so a failed one still reaches this cleanup.
  std::filesystem::remove(good);
  std::filesystem::remove(broken);
}
