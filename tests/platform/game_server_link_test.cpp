// The link to the game server over a scripted transport: paths on the base address, requests
// that wait for an address found later, and the runner's fixed latency.

#include <gtest/gtest.h>

#include <future>

#include "platform/net/game_server_link.hpp"
#include "platform/net/scripted_http_client.hpp"

using namespace vandrel;
using platform::GameServerLink;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::ServerAddress;

namespace {

// The link owns the client; http is a plain pointer into it for looking at what was sent, valid
// only as long as link lives.
struct Linked {
  platform::ScriptedHttpClient* http;
  std::unique_ptr<GameServerLink> link;
};

Linked makeLink(platform::ServerLinkOptions options = {}) {
  // The answer repeats the full address, so a test can tell from the body which request it belongs
  // to and how its path was joined to the base.
  auto http = std::make_unique<platform::ScriptedHttpClient>([](const HttpRequest& r) {
    return HttpResponse{200, "answer to " + r.url, {}};
  });
  // The pointer has to be taken before the move, which leaves http empty.
  auto* raw = http.get();
  return {raw, std::make_unique<GameServerLink>(std::move(http), options)};
}

}  // namespace

TEST(GameServerLink, RequestsWaitForAnAddressFoundLaterAndKeepTheirOrder) {
  auto [http, link] = makeLink();
  std::promise<Result<ServerAddress>> found;
  // The link gets a shared future and looks at it when pumped, so sending is allowed while the
  // address is still unknown.
  link->awaitAddress(found.get_future().share());
  std::vector<std::string> answers;
  link->send("POST", "auth/register", {}, "", [&](const HttpResponse& r) { answers.push_back(r.body); });
  link->send("GET", "user", {{"Authorization", "Bearer x"}}, "",
             [&](const HttpResponse& r) { answers.push_back(r.body); });
  link->pump();
  EXPECT_TRUE(http->sent().empty());

  // Once the address is there, a single pump sends both waiting requests in the order they were
  // made, with their headers and the address's CA file.
  found.set_value(ServerAddress{"https://127.0.0.1:9/api/v1/", "/tmp/ca.pem"});
  link->pump();
  ASSERT_EQ(http->sent().size(), 2u);
  EXPECT_EQ(http->sent()[0].caFile, "/tmp/ca.pem");
  EXPECT_EQ(http->sent()[1].headers.at("Authorization"), "Bearer x");
  // The answers are checked only after one more pump, because callbacks run from pump() and not
  // from send().
  link->pump();
  EXPECT_EQ(answers, (std::vector<std::string>{"answer to https://127.0.0.1:9/api/v1/auth/register",
                                               "answer to https://127.0.0.1:9/api/v1/user"}));
}

TEST(GameServerLink, AServerThatDidNotStartFailsEveryRequestInTransport) {
  auto [http, link] = makeLink();
  // A failed address is final here: the request never reaches the client, and its callback gets a
  // response that was not answered, with the reason in transport.
  link->setAddress(fail("port in use"));
  std::optional<HttpResponse> got;
  link->send("GET", "user", {}, "", [&](const HttpResponse& r) { got = r; });
  link->pump();
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->answered());
  EXPECT_NE(got->transport.find("port in use"), std::string::npos);
  EXPECT_TRUE(http->sent().empty());
}

TEST(GameServerLink, TheSimulatedLatencyDeliversAtAFixedTimeAfterTheRequest) {
  platform::ServerLinkOptions options;
  options.simulatedLatency = 0.1;
  auto [http, link] = makeLink(options);
  double now = 0;
  // The link reads time through this function, so the test moves it by changing now.
  link->setClock([&] { return now; });
  link->setAddress(ServerAddress{"https://s/", ""});
  std::vector<std::pair<std::string, double>> delivered;
  auto record = [&](std::string name) {
    // The name is copied because the parameter is gone when the callback runs, while delivered and
    // now are shared by reference so that the delivery time is the current one.
    return [&, name](const HttpResponse&) { delivered.emplace_back(name, now); };
  };
  link->send("GET", "a", {}, "", record("a"));
  now = 0.05;
  link->send("GET", "b", {}, "", record("b"));
  // Frames run at 0.05, 0.067, 0.083 and so on. Request a was made at 0 and is due at 0.1; b was
  // made at 0.05 and is due at 0.15. Each may come up to a frame late but never early.
  for (; now < 0.3; now += 1.0 / 60) link->pump();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].first, "a");
  EXPECT_NEAR(delivered[0].second, 0.1, 1.0 / 60);
  EXPECT_GE(delivered[0].second, 0.1);
  EXPECT_EQ(delivered[1].first, "b");
  EXPECT_GE(delivered[1].second, 0.15);
  EXPECT_NEAR(delivered[1].second, 0.15, 1.0 / 60);
}
