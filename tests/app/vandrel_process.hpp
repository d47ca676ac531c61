#pragma once
// Runs the vandrel binary as a player's shell would, and gives each test a folder of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace vandrel::test {

struct ProcessRun {
  int status = -1;     // exit status, -1 when the program did not exit normally
  std::string output;  // standard output and error together
};

// `env` (assignments such as "TZ=Asia/Tehran") goes before the command.
inline ProcessRun runVandrel(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + VANDREL_BINARY + " " + args + " 2>&1";
  ProcessRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vandrel-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  nlohmann::json readJson(const std::string& file) const {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  void writeText(const std::string& file, const std::string& text) const { std::ofstream(file) << text; }

  std::filesystem::path dir_;
};

}  // namespace vandrel::test
