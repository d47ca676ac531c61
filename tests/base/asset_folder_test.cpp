// Where the binaries find their assets: installed, in a (moved) build tree, or where told.

#include "base/asset_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using vandrel::base::AssetSearch;
using vandrel::base::findAssetFolder;

namespace {

// Each test plants marker files below a scratch root_, describes a pretend installation in an
// AssetSearch and checks which folder findAssetFolder answers. The binaries named in the searches
// are never created; only their paths matter.
class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("vandrel-assets-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers only; root_ itself comes into being with the first touch().
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void touch(const fs::path& file) {
    // An ofstream does not create missing folders, so the parents have to exist first.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
  }
  fs::path root_;
};

}  // namespace

TEST_F(AssetFolderTest, FindsTheInstalledFolderThenTheBuildTreeOfAMovedClone) {
  // A clone moved away from where it was built: the build folder keeps its place in it.
  const fs::path clone = root_ / "moved-clone";
  touch(clone / "build" / "ci" / "CMakeCache.txt");
  touch(clone / "assets" / "settings.json");
  AssetSearch search;
  search.executable = clone / "build" / "ci" / "src" / "app" / "vandrel";
  search.sourceDir = "/gone/clone";
  // build/ci lies two levels below the source folder, so the same two steps up from
  // moved-clone/build/ci lead to moved-clone and its assets.
  search.buildDir = "/gone/clone/build/ci";
  auto found = findAssetFolder(search);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found.value(), clone / "assets");

  // An install prefix wins over everything else.
  const fs::path prefix = root_ / "usr";
  touch(prefix / "share" / "vandrel" / "settings.json");
  // For a binary in usr/bin the prefix is usr, one level above the binary's folder, which gives
  // usr/share/vandrel.
  search.executable = prefix / "bin" / "vandrel";
  found = findAssetFolder(search);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found.value(), prefix / "share" / "vandrel");
}

TEST_F(AssetFolderTest, NothingFoundNamesEveryPlaceLookedAt) {
  const fs::path clone = root_ / "clone";
  touch(clone / "build" / "CMakeCache.txt");  // a build folder, but the sources hold no assets
  AssetSearch search;
  search.executable = clone / "build" / "vandrel";
  search.sourceDir = "/gone/clone";
  search.buildDir = "/gone/clone/build";
  auto found = findAssetFolder(search);
  ASSERT_FALSE(found.ok());
  // With the binary in clone/build, the install rule gives clone/share/vandrel; the other two are
  // the moved clone's assets and those of the recorded source folder.
  for (const fs::path& place :
       {clone / "share" / "vandrel", clone / "assets", fs::path("/gone/clone/assets")})
    EXPECT_NE(found.error().find(place.string()), std::string::npos) << place << " in " << found.error();
  EXPECT_NE(found.error().find("--assets DIR"), std::string::npos) << found.error();
}

TEST_F(AssetFolderTest, AChosenFolderIsTheOnlyPlaceLookedAt) {
  // A valid installed folder is present, so the failure below shows that a chosen folder has no
  // fallback.
  touch(root_ / "usr" / "share" / "vandrel" / "settings.json");
  AssetSearch search;
  search.executable = root_ / "usr" / "bin" / "vandrel";
  search.chosen = root_ / "mine";
  search.chosenBy = "VANDREL_ASSETS";
  auto found = findAssetFolder(search);
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "VANDREL_ASSETS: " + (root_ / "mine").string() +
                               " holds no settings.json (it must be the game's assets folder)");
  // The same search now succeeds, so the outcome follows the disk at each call.
  touch(root_ / "mine" / "settings.json");
  found = findAssetFolder(search);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found.value(), root_ / "mine");
}
