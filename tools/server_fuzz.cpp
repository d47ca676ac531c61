// server_fuzz [--requests N] [--threads T] [--seed S]
// Starts the game server in this process on 127.0.0.1 (a throwaway data folder) and sends it N
// malformed and half-formed requests: random methods, paths, versions, headers and bodies,
// mutated progress documents, wrong lengths and chunking, requests cut off mid-way, garbage and
// truncated TLS in place of a handshake. It connects to nothing but its own server. Passes when
// nothing crashed, no answer was a 5xx or broken HTTP, and the server still registers and answers
// afterwards.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "server/game_server.hpp"

namespace {

using namespace vandrel;
using Rng = std::mt19937_64;

// Shared by every worker: the server's port and CA, and tokens of real guests so that some
// requests reach the handlers behind the bearer check.
struct Target {
  std::uint16_t port = 0;
  SSL_CTX* tls = nullptr;
  std::vector<std::string> tokens;
  // A guest whose display name only a smuggled request would change.
  std::string victim;
};

struct Figures {
  std::mutex mutex;
  std::map<int, long> statuses;  // answers by status code (-1: an answer that was not HTTP)
  std::map<std::string, long> kinds;
  long noAnswer = 0;      // closed or timed out before an answer (expected for cut requests)
  long smuggled = 0;      // a second answer to one request: its body ran as a request (a failure)
  long fiveHundreds = 0;  // the failures this run looks for
  long notHttp = 0;       // answers that do not parse as HTTP (also failures)
  std::vector<std::string> examples;
};

// Gives 0 to n - 1, so n must be at least 1: the distribution needs its lower bound not to exceed
// its upper one.
int pick(Rng& rng, int n) {
  return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng));
}

template <typename T>
const T& oneOf(Rng& rng, const std::vector<T>& items) {
  // The result refers into items, which must not be empty. A caller that passes a temporary list
  // has to use or copy the item within the same expression, as body and request do.
  return items[static_cast<std::size_t>(pick(rng, static_cast<int>(items.size())))];
}

std::string randomBytes(Rng& rng, std::size_t n, bool printable) {
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(printable ? 32 + pick(rng, 95) : pick(rng, 256));
  return out;
}

// A progress document like the game's, then perhaps broken one member at a time.
std::string progressDocument(Rng& rng) {
  nlohmann::json doc;
  for (const char* name : {"BestLevel", "Balls", "Ball", "Season", "MaxSeason", "LostBall", "SpecialBallNum",
                           "ZelvoMedal", "BrantokMedal", "TrickyKick", "GoalerRageMedal", "Tutorial"})
    doc[name] = pick(rng, 30);
  doc["Timer"] = 12.5;
  doc["ActiveAvatar"] = "Keeper-01";
  doc["AvatarsStatus"] = "Striker-01,Keeper-01,";
  doc["friends_gifts"] = nlohmann::json::array();
  const std::vector<nlohmann::json> oddValues = {nullptr,
                                                 -1,
                                                 1e300,
                                                 "x",
                                                 "12/5",
                                                 std::string(70000, 'a'),
                                                 "99999999999999999999",
                                                 true,
                                                 {1, 2},
                                                 nlohmann::json::object(),
                                                 -2147483649LL,
                                                 4.5};
  for (int i = pick(rng, 4); i > 0; --i) {
    auto it = doc.begin();
    std::advance(it, pick(rng, static_cast<int>(doc.size())));
    *it = oneOf(rng, oddValues);
  }
  // The object keeps its keys sorted, so the first member, and the one dropped, is ActiveAvatar.
  if (pick(rng, 5) == 0) doc.erase(doc.begin());
  // dump throws on text that is not UTF-8; the strings put in above are plain ASCII, so it does
  // not here.
  return doc.dump();
}

std::string body(Rng& rng) {
  switch (pick(rng, 10)) {
    case 0:
      return {};
    case 1:
      return nlohmann::json{{"data", progressDocument(rng)}}.dump();
    case 2: {
      auto text = nlohmann::json{{"data", progressDocument(rng)}}.dump();
      return text.substr(0, static_cast<std::size_t>(pick(rng, static_cast<int>(text.size()) + 1)));
    }
    case 3:
      return nlohmann::json{{"display_name", randomBytes(rng, static_cast<std::size_t>(pick(rng, 40)), true)}}
          .dump();
    case 4:
      return randomBytes(rng, static_cast<std::size_t>(pick(rng, 2000)), false);
    case 9:  // a NUL in a text that would reach the store
      return oneOf(rng, std::vector<std::string>{
                            R"({"display_name":"Ali\u0000x"})", R"({"code":"WELCOME\u0000XYZ"})",
                            R"({"invite_code":"SEED0001\u0000junk"})", R"({"number":"09123456789\u0000"})",
                            R"({"token":"a.b.c\u0000","provider":"google"})", R"({"score":"10\u0000"})",
                            R"({"data":"{\"BestLevel\":\"1\\u0000\"}"})", R"({"display_name\u0000":"Ali"})"});
    case 5:
      return oneOf(rng, std::vector<std::string>{"null", "[]", "{}", "{\"data\":5}", "{\"data\":null}",
                                                 "\"x\"", "{\"data\":\"{}\"}", "{\"display_name\":[]}",
                                                 "{\"data\":\"\\ud800\"}"});
    case 6:
      return std::string(static_cast<std::size_t>(200'000 + pick(rng, 200'000)), '{');  // past the body limit
    case 7:
      return nlohmann::json{{"data", progressDocument(rng)}, {"extra", randomBytes(rng, 50, true)}}.dump();
    default:
      return "{\"data\":" +
             nlohmann::json(randomBytes(rng, static_cast<std::size_t>(pick(rng, 300)), false))
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
             "}";
  }
}

struct Request {
  std::string bytes;
  bool expectAnswer = true;  // false when the server may rightly wait for bytes that never come
  bool smuggles = false;     // its body is a whole request of its own
};

// A request whose body is another request (the victim's display name change), framed by a
// transfer coding the parser does not take as a body: only one answer may ever come back.
Request smuggling(Rng& rng, const Target& target) {
  static const std::vector<std::string> framings = {
      "Transfer-Encoding: gzip\r\n",
      "Transfer-Encoding: identity\r\n",
      "Transfer-Encoding: xchunked\r\n",
      "Transfer-Encoding: chunked, identity\r\n",
      "Transfer-Encoding: gzip, chunked\r\n",
      "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n",
      "Transfer-Encoding: chunked\r\nContent-Length: 4\r\n",
      "Transfer-Encoding:\r\n",
      "Transfer-Encoding: chunked;x=1\r\n"};
  std::string inner = "{\"display_name\":\"Smuggled\"}";
  std::string innerRequest =
      "POST /api/v1/user/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + target.victim +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(inner.size()) + "\r\n\r\n" +
      inner;
  Request out;
  out.bytes = "POST /api/v1/user/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
              oneOf(rng, target.tokens) + "\r\n" + oneOf(rng, framings) + "\r\n" + innerRequest;
  out.smuggles = true;
  return out;
}

Request request(Rng& rng, const Target& target) {
  if (pick(rng, 15) == 0) return smuggling(rng, target);
  static const std::vector<std::string> methods = {"GET",  "POST",    "POST",  "PUT",     "DELETE",
                                                   "HEAD", "OPTIONS", "PATCH", "CONNECT", "TRACE",
                                                   "get",  "G ET",    "",      "BREW"};
  static const std::vector<std::string> paths = {"/api/v1/user",
                                                 "/api/v1/user/synchronize",
                                                 "/api/v1/user/profile",
                                                 "/api/v1/auth/register",
                                                 "/api/v1/user/profile/1",
                                                 "/api/v1/user/profile/-1",
                                                 "/api/v1/user/profile/99999999999999999999",
                                                 "/api/v1/",
                                                 "/api/v1",
                                                 "/",
                                                 "*",
                                                 "/api/v1/../../etc/passwd",
                                                 "/api/v1/user?x=1&y",
                                                 "/api/v1//user",
                                                 "/api/v1/user/",
                                                 "/api/v1/%00",
                                                 "/api/v1/user%2Fsynchronize",
                                                 "http://127.0.0.1/api/v1/user",
                                                 "/api/v1/leaderboard/set-score",
                                                 "/api/v1/friends"};
  static const std::vector<std::string> versions = {"HTTP/1.1",       "HTTP/1.1", "HTTP/1.1",
                                                    "HTTP/1.0",       "HTTP/2.0", "HTTP/9.9",
                                                    "HTTP/1.1 extra", "",         "HTTX/1.1"};
  Request out;
  // Some requests are well formed HTTP, so that the bodies and tokens reach the handlers.
  bool wellFormed = pick(rng, 5) < 2;
  if (wellFormed) {
    std::string content = body(rng);
    out.bytes = std::string(pick(rng, 3) ? "POST " : "GET ") + paths[static_cast<std::size_t>(pick(rng, 7))] +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + oneOf(rng, target.tokens) +
                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(content.size()) +
                "\r\n\r\n" + content;
    return out;
  }
  std::string method = oneOf(rng, methods);
  if (pick(rng, 20) == 0)
    method = randomBytes(rng, static_cast<std::size_t>(1 + pick(rng, 20)), pick(rng, 2) == 0);
  std::string path = oneOf(rng, paths);
  if (pick(rng, 8) == 0) path += randomBytes(rng, static_cast<std::size_t>(pick(rng, 30)), pick(rng, 2) == 0);
  if (pick(rng, 40) == 0)
    path = "/api/v1/" + std::string(static_cast<std::size_t>(9000 + pick(rng, 4000)), 'a');
  std::string text = method + " " + path + " " + oneOf(rng, versions) + "\r\n";

  std::string content = body(rng);
  if (pick(rng, 10) != 0) text += "Host: 127.0.0.1\r\n";
  switch (pick(rng, 6)) {
    case 0:
      break;
    case 1:
      text += "Authorization: Bearer\r\n";
      break;
    case 2:
      text += "Authorization: Basic dXNlcjpwYXNz\r\n";
      break;
    case 3:
      text += "Authorization: Bearer " + randomBytes(rng, 64, true) + "\r\n";
      break;
    default:
      text += "Authorization: Bearer " + oneOf(rng, target.tokens) + "\r\n";
      break;
  }
  if (pick(rng, 2) == 0) text += "Content-Type: application/json\r\n";
  for (int i = pick(rng, 4); i > 0; --i) {
    switch (pick(rng, 5)) {
      case 0:
        text += randomBytes(rng, static_cast<std::size_t>(1 + pick(rng, 20)), true) + ": x\r\n";
        break;
      case 1:
        text += "X-Junk: " + randomBytes(rng, static_cast<std::size_t>(pick(rng, 200)), false) + "\r\n";
        break;
      case 2:
        text += "X-Big: " + std::string(static_cast<std::size_t>(4000 + pick(rng, 8000)), 'b') + "\r\n";
        break;
      case 3:
        text += "no colon here\r\n";
        break;
      default:
        text +=
            "Connection: " + oneOf(rng, std::vector<std::string>{"close", "keep-alive", "upgrade"}) + "\r\n";
    }
  }
  bool chunked = pick(rng, 8) == 0;
  if (chunked) {
    text += "Transfer-Encoding: chunked\r\n\r\n";
    if (pick(rng, 2) == 0) {
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", content.size());
      text += (content.empty() ? "" : size + content + "\r\n") + "0\r\n\r\n";
    } else {
      text += oneOf(rng, std::vector<std::string>{"zz\r\n", "5\r\nab", "-1\r\n", "ffffffffffffffffff\r\n"});
      out.expectAnswer = false;
    }
  } else {
    switch (pick(rng, 6)) {
      case 0:
        break;  // no length: the body is read as the next request
      case 1:
        text += "Content-Length: " + std::to_string(content.size() + 1 + pick(rng, 100)) + "\r\n";
        out.expectAnswer = false;
        break;
      case 2:
        text += "Content-Length: " +
                oneOf(rng, std::vector<std::string>{"-5", "abc", "99999999999999999999", "1, 2"}) + "\r\n";
        break;
      default:
        text += "Content-Length: " + std::to_string(content.size()) + "\r\n";
    }
    text += "\r\n" + content;
  }
  out.bytes = std::move(text);
  return out;
}

// Owns one socket and, after handshake, the TLS session on it. send, readAnswer and closeTls use
// that session, so handshake has to come first; sendRaw writes to the socket beneath it and works
// without one. The destructor sends no TLS goodbye; closeTls is there for that.
class Connection {
 public:
  explicit Connection(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Bounds each blocking read and write at three seconds, so a silent server makes readAnswer
    // return 0 instead of stalling the worker.
    timeval timeout{3, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() {
    // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close it
    // and both steps are needed.
    if (ssl_) SSL_free(ssl_);
    ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return connected_; }
  bool handshake(SSL_CTX* context) {
    ssl_ = SSL_new(context);
    SSL_set_fd(ssl_, fd_);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), "127.0.0.1");
    return SSL_connect(ssl_) == 1;
  }
  void sendRaw(const std::string& bytes) { (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  bool send(const std::string& bytes) {
    // A truncated request can be cut to nothing; that counts as sent, without calling SSL_write
    // with a length of 0.
    return bytes.empty() || SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0;
  }
  // One answer's status, or 0 when the connection ended (or went quiet) first.
  int readAnswer(bool headRequest) {
    // Each round first tries to take a whole answer from buffer_ and reads more only when it
    // cannot. Bytes past the answer stay there for the next call on the same connection.
    for (;;) {
      auto end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        // In "HTTP/1.1 404 Not Found" the code starts at index 9; more than 12 bytes means its
        // three digits are in. Anything without the HTTP/ prefix gives -1.
        int status =
            buffer_.size() > 12 && buffer_.compare(0, 5, "HTTP/") == 0 ? std::atoi(buffer_.c_str() + 9) : -1;
        std::size_t length = 0;
        // The search is case-sensitive and is limited to the headers by at < end, so the same
        // words inside a body are ignored; 16 is the length of the name with its colon and space.
        auto at = buffer_.find("Content-Length: ");
        if (at != std::string::npos && at < end)
          length = std::strtoul(buffer_.c_str() + at + 16, nullptr, 10);
        // An answer to HEAD may state a length but carries no body; waiting for one would run into
        // the timeout or a close.
        if (headRequest) length = 0;
        // The 4 is the blank line's CR LF CR LF: headers ending at 100 with a length of 20 need
        // 124 bytes in the buffer.
        if (buffer_.size() >= end + 4 + length) {
          lastBody = buffer_.substr(end + 4, length);
          buffer_.erase(0, end + 4 + length);
          return status;
        }
      }
      char chunk[16384];
      int n = SSL_read(ssl_, chunk, sizeof chunk);
      // Covers a close, an error and a timeout alike; a partial answer is then reported as no
      // answer.
      if (n <= 0) return 0;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void closeTls() { SSL_shutdown(ssl_); }

  std::string lastBody;  // of the last answer read

 private:
  int fd_ = -1;
  bool connected_ = false;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

void record(Figures& figures, const std::string& kind, int status, const std::string& sent) {
  std::lock_guard lock(figures.mutex);
  ++figures.kinds[kind];
  if (status == 0) {
    ++figures.noAnswer;
    return;
  }
  ++figures.statuses[status];
  if (status >= 500 || status < 0) {
    // The conditional picks the counter to raise: -1 goes to notHttp, 500 and above to
    // fiveHundreds. Either makes main return 1.
    ++(status < 0 ? figures.notHttp : figures.fiveHundreds);
    if (figures.examples.size() < 5)
      figures.examples.push_back(std::to_string(status) + " for " + sent.substr(0, 200));
  }
}

// One connection's worth of fuzzing; returns how many requests it counted.
int fuzzOnce(Rng& rng, const Target& target, Figures& figures) {
  Connection connection(target.port);
  if (!connection.connected()) {
    record(figures, "connect failed", 0, {});
    return 1;
  }
  int kind = pick(rng, 20);
  if (kind == 0) {  // no TLS at all: plain HTTP or noise on the TLS port
    connection.sendRaw(pick(rng, 2) ? "GET /api/v1/user HTTP/1.1\r\nHost: x\r\n\r\n"
                                    : randomBytes(rng, 1 + pick(rng, 600), false));
    record(figures, "garbage instead of TLS", 0, {});
    return 1;
  }
  if (kind == 1) {  // a TLS record header that promises more than comes
    std::string hello = "\x16\x03\x01";
    hello += static_cast<char>(pick(rng, 256));
    hello += static_cast<char>(pick(rng, 256));
    hello += randomBytes(rng, static_cast<std::size_t>(pick(rng, 100)), false);
    connection.sendRaw(hello);
    record(figures, "truncated TLS handshake", 0, {});
    return 1;
  }
  if (!connection.handshake(target.tls)) {
    record(figures, "handshake failed", 0, {});
    return 1;
  }
  if (kind == 2) {  // garbage TLS records after the handshake
    connection.sendRaw("\x17\x03\x03\x00\x20" + randomBytes(rng, 32, false));
    record(figures, "garbage TLS record", 0, {});
    return 1;
  }
  int count = 0;
  for (int i = 1 + (pick(rng, 4) == 0 ? pick(rng, 4) : 0); i > 0; --i) {
    auto r = request(rng, target);
    ++count;
    if (kind == 3 || kind == 4) {  // cut off mid-way, then gone
      r.bytes.resize(static_cast<std::size_t>(pick(rng, static_cast<int>(r.bytes.size()))));
      connection.send(r.bytes);
      if (kind == 3) connection.closeTls();
      record(figures, "truncated HTTP", 0, r.bytes);
      return count;
    }
    if (!connection.send(r.bytes)) {
      record(figures, "full request", 0, r.bytes);
      return count;
    }
    if (!r.expectAnswer) {
      record(figures, "request the server must wait for", 0, r.bytes);
      return count;
    }
    int status = connection.readAnswer(r.bytes.rfind("HEAD", 0) == 0);
    record(figures, r.smuggles ? "smuggling" : "full request", status, r.bytes);
    if (r.smuggles) {
      // The server must have closed after its one answer; a second one means the body ran.
      if (status != 0 && connection.readAnswer(false) != 0) {
        std::lock_guard lock(figures.mutex);
        ++figures.smuggled;
      }
      return count;
    }
    if (status == 0) return count;
  }
  return count;
}

std::string registerGuest(const Target& target) {
  Connection c(target.port);
  if (!c.connected() || !c.handshake(target.tls)) return {};
  c.send("POST /api/v1/auth/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
  if (c.readAnswer(false) != 201) return {};
  // With exceptions off, bad JSON yields a discarded value, which is not an object and so falls
  // into the check below. The same check guards the index: a missing data member reads as null,
  // not as an array.
  auto answer = nlohmann::json::parse(c.lastBody, nullptr, false);
  if (!answer.is_object() || !answer["data"].is_array() || answer["data"].empty()) return {};
  return answer["data"][0].value("token", "");
}

}  // namespace

int main(int argc, char** argv) {
  long total = 10'000;
  int threads = 4;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i];
    auto value = base::parseInteger(argv[i + 1]);
    if (!value || *value < 1) {
      std::cerr << "server_fuzz: bad value for " << arg << "\n";
      return 2;
    }
    if (arg == "--requests")
      total = static_cast<long>(*value);
    else if (arg == "--threads")
      threads = static_cast<int>(std::min<std::int64_t>(*value, 32));
    else if (arg == "--seed")
      seed = static_cast<std::uint64_t>(*value);
    else {
      std::cerr << "usage: server_fuzz [--requests N] [--threads T] [--seed S]\n";
      return 2;
    }
  }

  // A write to a connection the server already closed is an outcome to count, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  base::Log::setStderrEnabled(false);
  std::atomic<long> loggedErrors{0};
  base::Log::addSink([&](base::LogLevel level, std::string_view, std::string_view) {
    if (level == base::LogLevel::Error) ++loggedErrors;
  });
  auto dataDir =
      std::filesystem::temp_directory_path() / ("vandrel-server-fuzz-" + std::to_string(::getpid()));
  server::ServerConfig config;
  config.dataDir = dataDir;
  config.registrationsPerHourPerAddress = 0;
  config.uploadsPerMinutePerAccount = 0;  // three guests upload thousands of times
  config.idleTimeout = std::chrono::milliseconds(1000);
  config.ioThreads = 2;
  auto started = server::GameServer::start(config);
  if (auto* message = std::get_if<std::string>(&started)) {
    std::cerr << "server_fuzz: " << *message << "\n";
    return 1;
  }
  auto& gameServer = *std::get<std::unique_ptr<server::GameServer>>(started);

  Target target;
  target.port = gameServer.port();
  target.tls = SSL_CTX_new(TLS_client_method());
  SSL_CTX_load_verify_locations(target.tls, gameServer.caCertificate().c_str(), nullptr);
  SSL_CTX_set_verify(target.tls, SSL_VERIFY_PEER, nullptr);
  for (int i = 0; i < 3; ++i) target.tokens.push_back(registerGuest(target));
  target.victim = registerGuest(target);

  Figures figures;
  std::atomic<long> done{0};
  auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      Rng rng(seed * 1000 + static_cast<std::uint64_t>(t));
      while (done < total) done += fuzzOnce(rng, target, figures);
    });
  for (auto& w : workers) w.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // Still serving: a new guest registers and reads its account.
  std::string token = registerGuest(target);
  bool answers = token.size() == 64;
  if (answers) {
    Connection c(target.port);
    answers = c.connected() && c.handshake(target.tls) &&
              c.send("GET /api/v1/user HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                     "\r\n\r\n") &&
              c.readAnswer(false) == 200;
  }

  // The victim's name changes only if a smuggled request ran.
  bool victimUntouched = false;
  {
    Connection c(target.port);
    if (c.connected() && c.handshake(target.tls) &&
        c.send("GET /api/v1/user HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + target.victim +
               "\r\n\r\n") &&
        c.readAnswer(false) == 200)
      victimUntouched = c.lastBody.find("Smuggled") == std::string::npos;
  }

  std::cout << "server_fuzz: " << done << " requests on " << threads << " threads in " << seconds
            << " s (seed " << seed << ")\n  by kind:";
  for (const auto& [kind, n] : figures.kinds) std::cout << " " << kind << " " << n << ";";
  std::cout << "\n  answers by status:";
  for (const auto& [status, n] : figures.statuses) std::cout << " " << status << " x" << n;
  std::cout << "\n  no answer (cut, waiting or refused before HTTP): " << figures.noAnswer
            << "\n  5xx answers: " << figures.fiveHundreds
            << "; answers that are not HTTP: " << figures.notHttp << "; errors logged: " << loggedErrors
            << "\n  smuggled requests executed: " << figures.smuggled
            << (victimUntouched ? "" : " (and the victim's name was changed)")
            << "\n  server still answers: " << (answers ? "yes" : "NO") << "\n";
  for (const auto& example : figures.examples) std::cout << "  e.g. " << example << "\n";

  SSL_CTX_free(target.tls);
  gameServer.stop();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return figures.fiveHundreds == 0 && figures.notHttp == 0 && figures.smuggled == 0 && victimUntouched &&
                 answers
             ? 0
             : 1;
}
