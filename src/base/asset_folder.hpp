#pragma once
// Where the game's read-only data (settings.json, levels/) lives. An installed game finds it at
// ../share/vandrel from its executable; a build finds the source tree's assets/, first by the
// path from the build folder to the sources (so a moved clone still runs), then by the path the
// build was made from. --assets DIR or VANDREL_ASSETS name the folder outright.

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace vandrel::base {

// The file whose presence marks an asset folder.
inline constexpr const char* kAssetMarker = "settings.json";

struct AssetSearch {
  std::filesystem::path chosen;      // --assets DIR, else VANDREL_ASSETS; empty: search
  std::string chosenBy;              // "--assets" or "VANDREL_ASSETS", for the error
  std::filesystem::path executable;  // the running program; empty: not known
  // The folders this program was built from and in; both empty in a package build.
  std::filesystem::path sourceDir;
  std::filesystem::path buildDir;

  // A search from the executable, with this build's own folders.
  static AssetSearch fromExecutable(std::filesystem::path executable);
};

// The folders a search looks at, in order.
std::vector<std::filesystem::path> assetCandidates(const AssetSearch& search);

// The first candidate holding settings.json, or one error naming every place looked at.
Result<std::filesystem::path> findAssetFolder(const AssetSearch& search);

// The running program's path (/proc/self/exe), or empty.
std::filesystem::path runningExecutable();

// The folder the process uses. Set once at start-up; until then the default search is used
// (tests and tools), falling back to the source tree's assets/ when nothing is found.
void useAssetFolder(std::filesystem::path folder);
const std::filesystem::path& assetFolder();

}  // namespace vandrel::base
