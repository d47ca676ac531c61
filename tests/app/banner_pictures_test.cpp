// The banner pictures end to end: the game's link downloads the embedded server's seeded pictures
// by their path on the server's origin over TLS and decodes them; the picture cap holds on the wire.

#include <gtest/gtest.h>

#include "app/embedded_server.hpp"
#include "engine/ui/picture_downloads.hpp"
#include "platform/net/curl_http_client.hpp"
#include "server/media/media_files.hpp"
#include "vandrel_process.hpp"

namespace {

class BannerPictures : public vandrel::test::TempFolderTest {
 protected:
  // Fetches `link` with the given cap and waits for its end.
  vandrel::engine::ui::PictureResult download(const std::string& link, std::size_t maxBytes) {
    vandrel::app::EmbeddedServer embedded(path("data"));
    vandrel::platform::GameServerLink serverLink(std::make_unique<vandrel::platform::CurlHttpClient>(), {});
    serverLink.awaitAddress(embedded.address());
    vandrel::engine::ui::PictureDownloads pictures(serverLink, maxBytes);
    std::optional<vandrel::engine::ui::PictureResult> got;
    auto asked = pictures.fetch(link, [&](const vandrel::engine::ui::PictureResult& r) { got = r; });
    EXPECT_TRUE(asked.ok());
    for (int i = 0; i < 1000 && !got; ++i) {
      serverLink.transport().wait(std::chrono::milliseconds(10));
      serverLink.pump();
    }
    return got.value_or(vandrel::engine::ui::PictureResult(vandrel::fail("no answer in time")));
  }
};

TEST_F(BannerPictures, TheSeededPicturesComeFromTheServersOriginAndDecode) {
  auto banner = download(std::string(vandrel::server::kSeededBanner), 4u << 20);
  ASSERT_TRUE(banner.ok()) << banner.error();
  EXPECT_EQ(banner.value()->width(), 480);
  EXPECT_EQ(banner.value()->height(), 160);
  EXPECT_EQ(banner.value()->pixel(360, 80), (glm::u8vec4{250, 250, 250, 255}));  // the ball

  auto capped = download(std::string(vandrel::server::kSeededBoard), 64u << 10);
  ASSERT_FALSE(capped.ok());
  EXPECT_EQ(capped.error(), vandrel::platform::answerTooLarge(64u << 10));
}

}  // namespace
