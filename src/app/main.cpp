// vandrel: the windowed game, or with --headless its simulator twin.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "app/windowed_game.hpp"
#include "base/asset_folder.hpp"
#include "base/version.hpp"

// A leak inside a system library that a sanitised build cannot avoid: SDL's video start-up opens a
// D-Bus connection that libdbus never frees in full.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

// --assets, else VANDREL_ASSETS, else the search from the executable.
static vandrel::Result<std::filesystem::path> findAssets(const std::string& option) {
  namespace base = vandrel::base;
  const char* env = std::getenv("VANDREL_ASSETS");
  auto search = base::AssetSearch::fromExecutable(base::runningExecutable());
  if (!option.empty()) {
    search.chosen = option;
    search.chosenBy = "--assets";
  } else if (env && *env) {
    search.chosen = env;
    search.chosenBy = "VANDREL_ASSETS";
  }
  return base::findAssetFolder(search);
}

int main(int argc, char** argv) {
  using namespace vandrel::app;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "vandrel: %s\n%s", parsed.error().c_str(), usageText().c_str());
    return 2;
  }
  Options options = std::move(parsed).value();
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", vandrel::base::versionLine("vandrel").c_str());
    return 0;
  }
  if (auto assets = findAssets(options.assetsDir); assets.ok()) {
    vandrel::base::useAssetFolder(assets.value());
  } else {
    std::fprintf(stderr, "vandrel: %s\n", assets.error().c_str());
    return 2;
  }
  if (options.headless) return HeadlessRunner(std::move(options)).run();
  return WindowedGame(std::move(options)).run();
}
