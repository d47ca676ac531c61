// Banner pictures downloaded through the game's link: which links may be fetched, one download and
// one decode per link and run, the request's size cap and every failure reaching the asker.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/picture_downloads.hpp"
#include "engine/ui/ui_system.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/services.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace vandrel;
using engine::ui::PictureDownloads;
using engine::ui::PictureResult;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Every pixel is the same opaque green, so one pixel's g of 200 is enough to recognise the decoded
// picture wherever it is sampled.
std::string greenPng(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {0, 200, 0, 255});
  std::string out;
  // The lambda captures nothing, so it converts to the plain function pointer stb takes; the
  // output string comes in through context. Appending keeps the file whole however many pieces it
  // arrives in.
  auto sink = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
  };
  stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

// A link over a scripted transport on the embedded server's address.
struct Downloads {
  // Not owned: the link holds the transport, so this pointer is good only while the link lives.
  platform::ScriptedHttpClient* http;
  std::unique_ptr<platform::GameServerLink> link;
  // Built over *link, so it is declared after the link and destroyed before it.
  std::unique_ptr<PictureDownloads> pictures;

  explicit Downloads(platform::ScriptedHttpClient::Script script, std::size_t maxBytes = 4096) {
    auto transport = std::make_unique<platform::ScriptedHttpClient>(std::move(script));
    // Taken before the move below, which leaves transport null.
    http = transport.get();
    link = std::make_unique<platform::GameServerLink>(std::move(transport), platform::ServerLinkOptions{});
    link->setAddress(platform::ServerAddress{"https://127.0.0.1:8443/api/v1/", "/tmp/local-ca.pem"});
    pictures = std::make_unique<PictureDownloads>(*link, maxBytes);
  }
  // The result of one fetch after the link has delivered.
  std::optional<PictureResult> get(const std::string& url) {
    // Stays empty when no answer came, which a failed PictureResult could not express.
    std::optional<PictureResult> got;
    auto asked = pictures->fetch(url, [&](const PictureResult& r) { got = r; });
    EXPECT_TRUE(asked.ok()) << asked.error();
    // The callback writes to a local of this call, so the answer has to arrive within these pumps,
    // before the return.
    link->pump();
    link->pump();
    return got;
  }
};

}  // namespace

TEST(PictureDownloads, OnlyHttpsLinksAndPathsOnTheServerAreFetched) {
  Downloads d([](const HttpRequest&) { return HttpResponse{200, greenPng(2, 2), {}}; });
  for (const char* refused : {"http://cdn.example.com/b.png", "file:///etc/passwd", "//cdn.example.com/b.png",
                              "javascript:alert(1)", "media/b.png", "", "https://"}) {
    SCOPED_TRACE(refused);
    bool called = false;
    auto asked = d.pictures->fetch(refused, [&](const PictureResult&) { called = true; });
    // A refusal is the return value of fetch; the callback stays silent even after a pump, so an
    // asker has to check the value.
    EXPECT_FALSE(asked.ok());
    d.link->pump();
    EXPECT_FALSE(called);
  }
  EXPECT_TRUE(d.http->sent().empty());

  // A path goes to the server's origin and trusts its authority; a whole address the platform's.
  ASSERT_TRUE(d.get("/media/banner.png").value().ok());
  ASSERT_TRUE(d.get("https://cdn.example.com/b.png").value().ok());
  ASSERT_EQ(d.http->sent().size(), 2u);
  // The api/v1/ part of the server's address drops out: only its scheme, host and port stay in
  // front of the path.
  EXPECT_EQ(d.http->sent()[0].url, "https://127.0.0.1:8443/media/banner.png");
  EXPECT_EQ(d.http->sent()[0].caFile, "/tmp/local-ca.pem");
  EXPECT_EQ(d.http->sent()[1].url, "https://cdn.example.com/b.png");
  EXPECT_EQ(d.http->sent()[1].caFile, "");
  EXPECT_EQ(d.http->sent()[0].maxAnswerBytes, 4096u);
}

TEST(PictureDownloads, EachLinkIsFetchedAndDecodedOncePerRun) {
  Downloads d([](const HttpRequest&) { return HttpResponse{200, greenPng(3, 2), {}}; });
  // Holds the shared pointers themselves, so comparing two entries below tells whether they are
  // one object, not whether their pixels match.
  std::vector<std::shared_ptr<const engine::ui::Picture>> seen;
  auto keep = [&](const PictureResult& r) { seen.push_back(r.value()); };
  // Two asks while the download is on its way share it.
  ASSERT_TRUE(d.pictures->fetch("/media/a.png", keep).ok());
  ASSERT_TRUE(d.pictures->fetch("/media/a.png", keep).ok());
  // A download still on its way does not count as downloaded.
  EXPECT_EQ(d.pictures->downloaded("/media/a.png"), nullptr);
  d.link->pump();
  d.link->pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]->width(), 3);
  EXPECT_EQ(seen[0]->pixel(1, 1).g, 200);
  // A later ask (a season reload) is answered at once with the same picture.
  ASSERT_TRUE(d.pictures->fetch("/media/a.png", keep).ok());
  // No pump came between, so the callback ran inside fetch itself: a caller's state has to be
  // ready before it asks.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], seen[0]);
  EXPECT_EQ(d.pictures->downloaded("/media/a.png"), seen[0]);
  EXPECT_EQ(d.http->sent().size(), 1u);
}

TEST(PictureDownloads, EveryFailureReachesTheAskerAndALaterAskTriesAgain) {
  struct Case {
    const char* what;
    HttpResponse answer;
    std::string message;  // a part of the failure's text
  };
  // Status 0 is a request that got no answer, and its text comes from the transport. The oversized
  // body is 5000 bytes against the cap of 4096.
  const std::vector<Case> cases = {
      {"host down", {0, {}, "Connection refused"}, "Connection refused"},
      {"not found", {404, "no such picture", {}}, "HTTP status 404"},
      {"over the cap", {200, std::string(5000, 'x'), {}}, "larger than 4096 bytes"},
      {"not a picture", {200, "<html>moved</html>", {}}, "not a PNG or JPEG"},
      {"sides over the limit", {200, greenPng(4097, 1), {}}, "4097x1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script captures this local by reference, so assigning to it later changes what the same
    // client answers.
    HttpResponse answer = c.answer;
    // The picture of 4097 by 1 gets a cap of 1048576 bytes, so its sides and not its size in bytes
    // decide the failure.
    Downloads d([&](const HttpRequest&) { return answer; },
                c.what == std::string("sides over the limit") ? 1 << 20 : 4096);
    auto got = d.get("/media/b.png");
    ASSERT_TRUE(got);
    ASSERT_FALSE(got->ok());
    EXPECT_NE(got->error().find(c.message), std::string::npos) << got->error();
    EXPECT_EQ(d.pictures->downloaded("/media/b.png"), nullptr);

    answer = HttpResponse{200, greenPng(2, 2), {}};
    auto again = d.get("/media/b.png");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ok());
    // The failed request and the retry: a failure is not kept as the link's answer.
    EXPECT_EQ(d.http->sent().size(), 2u);
  }
}

TEST(PictureDownloads, ADownloadThatEndsAfterItsOwnerIsGoneCallsNoOne) {
  bool called = false;
  Downloads d([](const HttpRequest&) { return HttpResponse{200, greenPng(2, 2), {}}; });
  ASSERT_TRUE(d.pictures->fetch("/media/c.png", [&](const PictureResult&) { called = true; }).ok());
  // Only the downloads go; the link lives on with the request, and the pumps below deliver its
  // answer.
  d.pictures.reset();
  d.link->pump();
  d.link->pump();
  EXPECT_FALSE(called);
}

TEST(PictureDownloads, TheWorldsUiKeepsOneCacheForTheRunCappedByTheSetting) {
  engine::World world;
  // The reference form of the cast throws if the world's transport has another type, so the test
  // stops here.
  auto& http = dynamic_cast<platform::ScriptedHttpClient&>(world.services().server->transport());
  http.setScript([](const HttpRequest&) { return HttpResponse{200, greenPng(2, 2), {}}; });
  world.services().server->setAddress(platform::ServerAddress{"https://game.test/api/v1/", ""});
  auto& ui = world.subsystem<engine::ui::UiSystem>();
  ASSERT_EQ(&ui.downloads(), &world.subsystem<engine::ui::UiSystem>().downloads());
  // Each success adds 1 and each failure 0, so 2 means that both asks got a picture.
  int answers = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(
        ui.downloads().fetch("/media/banner.png", [&](const PictureResult& r) { answers += r.ok(); }).ok());
    world.services().server->pump();
    world.services().server->pump();
  }
  EXPECT_EQ(answers, 2);
  ASSERT_EQ(http.sent().size(), 1u);
  EXPECT_EQ(http.sent()[0].maxAnswerBytes,
            static_cast<std::size_t>(world.services().settings->integer("net.picture_max_bytes")));
  // A setting of 0 would pass the comparison above, so it is ruled out here.
  EXPECT_GT(http.sent()[0].maxAnswerBytes, 0u);
}
