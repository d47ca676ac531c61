/*
 * Finds the folder of game data and remembers one for the process. assetCandidates() turns an
 * AssetSearch into an ordered list of folders, and findAssetFolder() takes the first that holds
 * the marker file or builds its error from that same list. assetFolder() runs this search when no
 * folder has been stored yet; it and useAssetFolder() share one path guarded by a mutex.
 */
#include "base/asset_folder.hpp"

#include <algorithm>
#include <mutex>

// Set by the build: the folders it was made from and in.
#ifndef VANDREL_SOURCE_DIR
#define VANDREL_SOURCE_DIR ""
#endif
#ifndef VANDREL_BINARY_DIR
#define VANDREL_BINARY_DIR ""
#endif

namespace vandrel::base {

namespace fs = std::filesystem;

namespace {

bool holdsAssets(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload turns a folder that is missing or cannot be read into a plain no
  // instead of an exception.
  return !folder.empty() && fs::is_regular_file(folder / kAssetMarker, ec);
}

std::mutex folderMutex;
fs::path processFolder;

}  // namespace

AssetSearch AssetSearch::fromExecutable(fs::path executable) {
  AssetSearch search;
  search.executable = std::move(executable);
#ifndef VANDREL_NO_BUILD_TREE_ASSETS
  search.sourceDir = VANDREL_SOURCE_DIR;
  search.buildDir = VANDREL_BINARY_DIR;
#endif
  return search;
}

std::vector<fs::path> assetCandidates(const AssetSearch& search) {
  // A folder named outright is the sole candidate, so a wrong one ends in an error rather than a
  // quiet fallback.
  if (!search.chosen.empty()) return {search.chosen};
  std::vector<fs::path> out;
  if (!search.executable.empty()) {
    fs::path bin = search.executable.parent_path();
    out.push_back((bin / ".." / "share" / "vandrel").lexically_normal());
    // In a build tree the build folder (the one holding CMakeCache.txt) is an ancestor of the
    // executable and sits where it sat relative to the sources, also in a moved clone.
    fs::path buildToSource = search.sourceDir.lexically_relative(search.buildDir);
    // With both folders unset the relative path is "." and not empty, so buildDir needs its own
    // test.
    if (!search.buildDir.empty() && !buildToSource.empty()) {
      std::error_code ec;
      // The root is its own parent, so the walk has to stop there; a relative path runs out to
      // empty instead.
      for (fs::path dir = bin; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "CMakeCache.txt", ec)) {
          // Sources in /a/v built in /a/v/build give "..", so a clone moved to /b/v yields
          // /b/v/build/../assets, which is /b/v/assets.
          out.push_back((dir / buildToSource / "assets").lexically_normal());
          break;
        }
      }
    }
  }
  if (!search.sourceDir.empty()) {
    fs::path built = search.sourceDir / "assets";
    if (std::find(out.begin(), out.end(), built) == out.end()) out.push_back(built);
  }
  return out;
}

Result<fs::path> findAssetFolder(const AssetSearch& search) {
  auto candidates = assetCandidates(search);
  for (const auto& folder : candidates)
    if (holdsAssets(folder)) {
      std::error_code ec;
      fs::path absolute = fs::absolute(folder, ec);  // a relative --assets, named in full in the log
      return ec ? folder : absolute.lexically_normal();
    }
  if (!search.chosen.empty())
    return fail(search.chosenBy + ": " + search.chosen.string() + " holds no " + kAssetMarker +
                " (it must be the game's assets folder)");
  std::string looked;
  for (const auto& folder : candidates) looked += (looked.empty() ? "" : ", ") + folder.string();
  return fail(std::string("cannot find the game's assets (a folder holding ") + kAssetMarker +
              "); looked in " + looked + "; name it with --assets DIR or VANDREL_ASSETS");
}

fs::path runningExecutable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

void useAssetFolder(fs::path folder) {
  std::lock_guard lock(folderMutex);
  processFolder = std::move(folder);
}

const fs::path& assetFolder() {
  std::lock_guard lock(folderMutex);
  // The result is kept, fallback included, so later calls do not search the disk again.
  if (processFolder.empty()) {
    auto found = findAssetFolder(AssetSearch::fromExecutable(runningExecutable()));
    processFolder = found.ok() ? found.value() : fs::path(VANDREL_SOURCE_DIR) / "assets";
  }
  return processFolder;
}

}  // namespace vandrel::base
