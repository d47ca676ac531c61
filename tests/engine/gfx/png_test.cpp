/*
 * Sends images through real PNG files and expects them back unchanged, and expects failures as
 * results that carry a message. The files lie in a temporary directory named after the process,
 * which each test deletes when it is done.
 */
#include "engine/gfx/png.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace vandrel::engine::gfx {
namespace {

std::filesystem::path scratchFile(const std::string& name) {
  // Tests in one process share this directory, and removing it also removes any other scratch file
  // in it. The next call makes it again.
  const auto dir = std::filesystem::temp_directory_path() / ("vandrel-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(Png, RoundTripsEveryChannelIncludingAlpha) {
  Image image(37, 11);  // odd width: rows are not 4-byte aligned
  // Each channel has its own formula, so swapped channels or shifted rows would show. No value
  // wraps: the largest are 36 * 7 = 252 and 10 * 23 = 230, and alpha falls from 255 to 147.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.set(x, y,
                {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 23),
                 static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x * 3)});
  const auto path = scratchFile("pattern.png");
  auto written = writePng(path, image);
  ASSERT_TRUE(written.ok()) << written.error();
  auto read = readPng(path);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), image);
  std::filesystem::remove_all(path.parent_path());
}

TEST(Png, FailuresComeBackAsReasons) {
  auto empty = writePng(scratchFile("empty.png"), Image());
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("empty"), std::string::npos);
  auto unwritable = writePng("/nonexistent-dir/frame.png", Image(2, 2));
  ASSERT_FALSE(unwritable.ok());
  EXPECT_NE(unwritable.error().find("/nonexistent-dir/frame.png"), std::string::npos);

  auto missing = readPng("/nonexistent-dir/frame.png");
  ASSERT_FALSE(missing.ok());
  const auto notPng = scratchFile("not.png");
  // The unnamed stream closes at the end of this statement, so the text is on disk before readPng
  // opens the file.
  std::ofstream(notPng) << "plain text";
  EXPECT_FALSE(readPng(notPng).ok());
  std::filesystem::remove_all(notPng.parent_path());
}

}  // namespace
}  // namespace vandrel::engine::gfx
