// Pictures made in code, decoded from PNG and JPEG bytes, and kept in the catalogue.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/picture.hpp"
#include "engine/ui/picture_catalogue.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace vandrel::engine::ui;

namespace {

// A 4 x 2 picture: the top row red, the bottom row blue.
std::vector<std::uint8_t> twoRows() {
  // Four bytes per pixel, row by row from the top: 4 * 2 * 4 = 32 bytes.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      rgba.insert(rgba.end(), {std::uint8_t(y ? 0 : 255), 0, std::uint8_t(y ? 255 : 0), 255});
  return rgba;
}

// Encodes the two-row picture in memory, so the tests need no image files of their own.
std::vector<std::uint8_t> encode(bool png) {
  std::vector<std::uint8_t> out;
  // The encoder may hand over its output in several pieces, so each call appends to the vector
  // passed as context.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(context)->insert(
        static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
  };
  auto pixels = twoRows();
  // The final argument differs in meaning: for PNG it is the row stride, 4 pixels * 4 bytes = 16,
  // and for JPEG the quality, 100.
  if (png)
    stbi_write_png_to_func(sink, &out, 4, 2, 4, pixels.data(), 16);
  else
    stbi_write_jpg_to_func(sink, &out, 4, 2, 4, pixels.data(), 100);
  return out;
}

}  // namespace

TEST(Picture, PngAndJpegBytesDecodeToRgba) {
  for (bool png : {true, false}) {
    auto decoded = decodePicture("banner", encode(png));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const Picture& p = *decoded.value();
    EXPECT_EQ(p.id(), "banner");
    EXPECT_EQ(p.width(), 4);
    EXPECT_EQ(p.height(), 2);
    EXPECT_EQ(p.pivot(), glm::vec2(0.5f));
    // Row 0 is the top one, so a decoder that flipped the picture would swap red and blue here.
    glm::u8vec4 top = p.pixel(1, 0), bottom = p.pixel(1, 1);
    if (png) {
      EXPECT_EQ(top, glm::u8vec4(255, 0, 0, 255));
      EXPECT_EQ(bottom, glm::u8vec4(0, 0, 255, 255));
    } else {  // lossy: the colours only lean the right way
      EXPECT_GT(top.r, top.b);
      EXPECT_GT(bottom.b, bottom.r);
    }
  }
}

TEST(Picture, BytesThatAreNoPictureGiveAMessage) {
  std::vector<std::uint8_t> png = encode(true);
  // No bytes at all, text in place of a picture, and a PNG that starts correctly but ends inside
  // its header.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {'<', 'h', 't', 'm', 'l', '>'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),  // cut short
  };
  for (const auto& bytes : bad) {
    auto decoded = decodePicture("x", bytes);
    ASSERT_FALSE(decoded.ok()) << bytes.size();
    // The message has to name the picture, so that a log line tells which one failed.
    EXPECT_NE(decoded.error().find("picture x"), std::string::npos);
  }
  // 2 x 2 pixels need 16 bytes, so 15 is one short. A width of 0 is refused too, although the
  // empty data would match its size.
  EXPECT_FALSE(Picture::fromPixels("p", 2, 2, std::vector<std::uint8_t>(15)).ok());
  EXPECT_FALSE(Picture::fromPixels("p", 0, 2, {}).ok());
}

TEST(PictureCatalogue, HoldsPicturesMadeInCodeOrReadFromFiles) {
  PictureCatalogue catalogue;
  // The colour is given as floats from 0 to 1 and stored as bytes, so 1 reads back as 255.
  catalogue.add(Picture::solid("Avatar01", 8, 8, {0, 1, 0, 1}));
  ASSERT_TRUE(catalogue.contains("Avatar01"));
  EXPECT_EQ(catalogue.find("Avatar01")->pixel(3, 3), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(catalogue.find("Missing"), nullptr);

  // The process id in the name keeps test runs at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("vandrel-pictures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto png = encode(true);
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before addFile reads them. Binary mode keeps them from being altered as text.
  std::ofstream((dir / "chest.png").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream((dir / "broken.png").string()) << "not a picture";

  // The picture is filed under the id given here, not under its file name.
  EXPECT_TRUE(catalogue.addFile("BoxImg1", (dir / "chest.png").string()).ok());
  EXPECT_EQ(catalogue.find("BoxImg1")->width(), 4);
  auto broken = catalogue.addFile("BoxImg2", (dir / "broken.png").string());
  auto missing = catalogue.addFile("BoxImg3", (dir / "none.png").string());
  ASSERT_TRUE(!broken.ok() && !missing.ok());
  EXPECT_NE(missing.error().find("cannot read"), std::string::npos);
  // The two failed files leave no entry behind.
  EXPECT_EQ(catalogue.ids(), (std::vector<std::string>{"Avatar01", "BoxImg1"}));
  std::filesystem::remove_all(dir);
}
