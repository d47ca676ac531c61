// The banner pictures hosted beside the API: the two seeded pictures, a picture put into the
// media folder, names that cannot leave it, and banner-set taking a hosted picture.

#include <fstream>
#include <sstream>

#include "server/admin/social_commands.hpp"
#include "server/media/media_files.hpp"
#include "server/social_fixture.hpp"

namespace vandrel::server::test {
namespace {

// fetch() takes an absolute path and drops its leading slash, because root() is joined to paths
// that have none.
class Media : public SocialTest {
 protected:
  Answer fetch(const std::string& path, const std::string& method = "GET") {
    return client_->send(method, root() + path.substr(1), {});
  }
};

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> pngSides(const std::string& png) {
  // Four bytes, highest first. Each goes through uint8_t because a signed char would spread its
  // sign bit: 00 00 01 E0 must give 256 + 224 = 480.
  auto at = [&](std::size_t i) {
    return std::uint32_t(std::uint8_t(png[i])) << 24 | std::uint32_t(std::uint8_t(png[i + 1])) << 16 |
           std::uint32_t(std::uint8_t(png[i + 2])) << 8 | std::uint32_t(std::uint8_t(png[i + 3]));
  };
  return {at(16), at(20)};
}

TEST_F(Media, TheSeededPicturesAndOnesPutIntoTheFolderAreServed) {
  for (auto [path, sides] :
       {std::pair{kSeededBanner, std::pair{480u, 160u}}, std::pair{kSeededBoard, std::pair{512u, 128u}}}) {
    SCOPED_TRACE(std::string(path));
    auto answer = fetch(std::string(path));
    ASSERT_EQ(answer.status, 200) << answer.body;
    // The signature takes 8 bytes and the header chunk 25, so a body longer than 33 lets
    // pngSides() read up to offset 23.
    ASSERT_GT(answer.body.size(), 33u);
    EXPECT_EQ(answer.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(pngSides(answer.body), sides);
  }
  // Written while the server runs, so a new picture has to be served without a restart.
  std::ofstream(dataDir_ / "media" / "spring-sale_2.png", std::ios::binary) << "not checked by the server";
  EXPECT_EQ(fetch("/media/spring-sale_2.png").body, "not checked by the server");
}

TEST_F(Media, NamesOutsideTheFolderOrItsFormAreNotFound) {
  std::ofstream(dataDir_ / "secret.png") << "outside";
  // curl folds the plain "/media/../" itself and asks for "/secret.png"; the other names test
  // case, extension, an empty stem, a missing file and a subfolder.
  for (const char* path : {"/media/../secret.png", "/media/%2e%2e/secret.png", "/media/Banner.png",
                           "/media/banner.jpg", "/media/.png", "/media/none.png", "/media/a/b.png"}) {
    SCOPED_TRACE(path);
    auto answer = fetch(path);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body.find("outside"), std::string::npos);
  }
  // The picture exists, so the wrong method gives 405 where an unknown name gives 404.
  EXPECT_EQ(fetch(std::string(kSeededBanner), "POST").status, 405);
}

TEST_F(Media, BannerSetTakesAHostedPictureButNoOtherPath) {
  std::ostringstream out, err;
  auto run = [&](const char* image, const char* image3d) {
    return runSocialAdmin(server_->store(),
                          {"banner-set", "--game-key", "telvo", "--on", "--image", image, "--image3d",
                           image3d, "--link", "https://example.org/"},
                          out, err);
  };
  EXPECT_EQ(run("/media/banner.png", "/media/board.png"), 0) << err.str();
  EXPECT_EQ(run("/media/banner.png", "false"), 0) << err.str();
  for (const char* refused :
       {"/media/../x.png", "/etc/passwd", "media/banner.png", "http://example.org/b.png"}) {
    // Each refused value is tried in both places beside an accepted one, so exit code 2 can only
    // come from the value under test.
    SCOPED_TRACE(refused);
    EXPECT_EQ(run(refused, "false"), 2);
    EXPECT_EQ(run("/media/banner.png", refused), 2);
  }
}

}  // namespace
}  // namespace vandrel::server::test
