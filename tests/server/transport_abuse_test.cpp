// What a hostile client tries on the transport: smuggling a request inside another's body,
// refusals it should still read, idle connections by the thousand, weak TLS ciphers, and the
// keys per-address limits count by.

#include <future>
#include <thread>
#include <vector>

#include "server/auth/address_key.hpp"
#include "server/raw_tls.hpp"
#include "server/server_fixture.hpp"

namespace vandrel::server::test {
namespace {

class TransportAbuse : public ServerTest {
 protected:
  std::string displayName(const std::string& token) {
    auto name = account(token)["profile"]["display_name"];
    return name.is_string() ? name.get<std::string>() : "";
  }
  std::string nameRequest(const std::string& token, const std::string& name) {
    std::string body = "{\"display_name\":\"" + name + "\"}";
    return "POST /api/v1/user/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
};

// A body that is itself a request, under every framing Beast would not read as chunked: only a
// final, single `chunked` is a body; anything else is refused whole and the connection closed,
// so the inner request never runs.
TEST_F(TransportAbuse, OnlyAFinalChunkedIsATransferCodingAndNoBodyRunsAsARequest) {
  startServer(defaultConfig());
  std::string outer = registerGuest(), victim = registerGuest();
  struct Case {
    const char* framing;
    int status;
  };
  const Case cases[] = {
      {"Transfer-Encoding: gzip\r\n", 400},
      {"Transfer-Encoding: identity\r\n", 400},
      {"Transfer-Encoding: xchunked\r\n", 400},
      {"Transfer-Encoding: chunked, identity\r\n", 400},
      {"Transfer-Encoding: gzip, chunked\r\n", 400},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n", 400},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
  };
  std::string inner = nameRequest(victim, "Smuggled");
  for (const auto& c : cases) {
    RawTls connection(server_->port(), server_->caCertificate());
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(
        connection.send("POST /api/v1/user/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                        outer + "\r\n" + c.framing + "\r\n" + inner));
    auto answers = connection.readAll(std::chrono::milliseconds(1500));
    EXPECT_EQ(answers.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.framing << answers;
    EXPECT_EQ(answers.find("HTTP/1.1", 1), std::string::npos) << c.framing << answers;
    EXPECT_EQ(displayName(victim), "") << c.framing;
  }
  // The real thing still works, letter case and blanks as the grammar allows.
  std::string body = "{\"display_name\":\"Chunked\"}";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  RawTls connection(server_->port(), server_->caCertificate());
  ASSERT_TRUE(
      connection.send("POST /api/v1/user/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                      outer + "\r\nTransfer-Encoding:  Chunked \r\nConnection: close\r\n\r\n" + size +
                      "\r\n" + body + "\r\n0\r\n\r\n"));
  EXPECT_EQ(connection.readAll().substr(0, 12), "HTTP/1.1 200");
  EXPECT_EQ(displayName(outer), "Chunked");
}

// A client still sending a body past the limit receives the 413 rather than a reset: the server
// reads and drops the rest (within bounds) before it closes.
TEST_F(TransportAbuse, ARefusedLargeBodyStillGetsItsAnswer) {
  startServer(defaultConfig());
  std::string token = registerGuest();
  std::string big(3 * 1024 * 1024, 'x');
  for (int i = 0; i < 10; ++i) {
    HttpsClient client(server_->caCertificate());
    auto answer =
        client.send("POST", server_->baseUrl() + "user/synchronize",
                    {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}}, big);
    EXPECT_EQ(answer.status, 413) << "round " << i << ": curl error " << answer.error;
  }
}

// Idle connections from one address past its cap make room, oldest first, so a fresh client is
// served at once; the holder's oldest connection is the one closed.
TEST_F(TransportAbuse, IdleConnectionsPastACapGiveWayToNewOnes) {
  struct Case {
    const char* cap;
    std::size_t perAddress, total;
  };
  for (const Case& c : {Case{"per address", 3, 10'000}, Case{"in all", 10'000, 3}}) {
    SCOPED_TRACE(c.cap);
    auto config = defaultConfig();
    config.maxConnectionsPerAddress = c.perAddress;
    config.maxConnections = c.total;
    startServer(config);
    std::vector<std::unique_ptr<RawTls>> held;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<RawTls>(server_->port(), server_->caCertificate()));
      ASSERT_TRUE(held.back()->connected());
    }
    std::string token = registerGuest();  // a fourth connection: the oldest idle one goes
    EXPECT_TRUE(held[0]->closedWithin(std::chrono::milliseconds(5000)));
    EXPECT_EQ(get("user", token).status, 200);
  }
}

TEST_F(TransportAbuse, TlsOffersOnlyAeadCiphers) {
  startServer(defaultConfig());
  struct Case {
    const char* ciphers;
    bool accepted;
  };
  const Case cases[] = {
      {"AES128-SHA", false},
      {"ECDHE-ECDSA-AES128-SHA", false},
      {"AES128-GCM-SHA256", false},  // no forward secrecy
      {"ECDHE-ECDSA-AES128-GCM-SHA256", true},
      {"ECDHE-ECDSA-CHACHA20-POLY1305", true},
  };
  for (const auto& c : cases) {
    RawTls connection(server_->port(), server_->caCertificate(), c.ciphers);
    EXPECT_EQ(connection.connected(), c.accepted) << c.ciphers;
  }
  EXPECT_TRUE(RawTls(server_->port(), server_->caCertificate()).connected());  // TLS 1.3
}

TEST(AddressKey, IpV6CountsByItsPrefixAndIpV4ByItself) {
  struct Case {
    const char* peer;
    int bits;
    const char* key;
  };
  const Case cases[] = {
      {"203.0.113.7", 64, "203.0.113.7"},
      {"::ffff:203.0.113.7", 64, "203.0.113.7"},
      {"2001:db8:1:2::1", 64, "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:ffff:ffff:ffff", 64, "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", 64, "2001:db8:1:3::/64"},
      {"2001:db8:1:2::1", 48, "2001:db8:1::/48"},
      {"2001:db8:1:2::1", 128, "2001:db8:1:2::1/128"},
      {"fe80::1%eth0", 64, "fe80::/64"},
      {"::1", 64, "::/64"},
      {"?", 64, "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressKey(c.peer, c.bits), c.key) << c.peer << "/" << c.bits;
}

}  // namespace
}  // namespace vandrel::server::test
