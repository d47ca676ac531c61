#pragma once
// An HTTPS/1.1 server with keep-alive: asynchronous on a few io threads (an idle connection holds
// no thread), each thread with an io context of its own and the connections spread across them.
// Requests are read whole within the size limits and handed to one handler; this file's
// implementation is the only one that sees Beast and Asio. Behind a TLS proxy it can speak plain
// HTTP instead.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vandrel::server {

struct HttpRequest {
  std::string method;                                       // "GET", "POST", ...
  std::string target;                                       // as sent: path and query
  std::map<std::string, std::string, std::less<>> headers;  // names in lower case
  std::string body;
  std::string peer;     // the client's address
  std::string peerKey;  // what per-address limits count it by (auth/address_key.hpp)

  const std::string* header(std::string_view lowerCaseName) const;
  // The key per-address limits count this request by.
  const std::string& limitKey() const { return peerKey.empty() ? peer : peerKey; }
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
};

using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;
// An answer given later: called exactly once, from any thread, possibly after the handler has
// returned, with what makes the response; that runs on an io thread, so the thread that answers
// (a store's writer) spends nothing on it. The connection waits without holding an io thread.
using MakeResponse = std::function<HttpResponse()>;
using Responder = std::function<void(MakeResponse)>;
using AsyncRequestHandler = std::function<void(HttpRequest, Responder)>;

struct HttpsServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;                      // 0: a free port, see HttpsServer::port()
  std::filesystem::path certificateChainFile;  // PEM: the certificate, then its chain
  std::filesystem::path privateKeyFile;
  // Plain HTTP (no certificate): only behind a TLS proxy that the operator trusts.
  bool plainHttp = false;
  int ioThreads = 2;
  std::chrono::milliseconds handshakeTimeout{10'000};
  // From the end of one answer (or the handshake) until the next request has been read whole.
  std::chrono::milliseconds idleTimeout{30'000};
  std::chrono::milliseconds writeTimeout{30'000};
  std::size_t maxHeaderBytes = 8 * 1024;
  std::size_t maxBodyBytes = 256 * 1024;
  // After a refusal (too large, malformed), what the client still sends is read and dropped, up
  // to this much or this long, before the connection closes: closing on unread bytes resets the
  // connection, and the reset can destroy the refusal before the client has read it.
  std::size_t refusalDrainBytes = 4 * 1024 * 1024;
  std::chrono::milliseconds refusalDrainTime{2'000};
  // Open connections in all and per address (IPv6 by its leading `ipv6PrefixBits`); at either
  // cap a new connection takes the place of the oldest idle one, and is refused without one.
  std::size_t maxConnections = 10'000;
  std::size_t maxConnectionsPerAddress = 256;
  int ipv6PrefixBits = 64;
  // How long stop() waits for the requests being answered to finish.
  std::chrono::milliseconds stopGrace{5'000};
  // Answers for requests refused before the handler sees them (too large, malformed).
  std::function<HttpResponse(int status, std::string_view reason)> refusal;
};

class HttpsServer {
 public:
  // Binds, listens and starts the io threads; the text says why it could not.
  static std::variant<std::unique_ptr<HttpsServer>, std::string> start(HttpsServerOptions options,
                                                                       RequestHandler handler);
  static std::variant<std::unique_ptr<HttpsServer>, std::string> start(HttpsServerOptions options,
                                                                       AsyncRequestHandler handler);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  std::uint16_t port() const;
  // Reads the certificate and key files again and uses them for new connections; connections
  // already open keep theirs. On failure the text says why and the old pair stays.
  std::optional<std::string> reloadCertificate();
  // Connections open now (in the handshake, idle or being answered).
  std::size_t openConnections() const;
  // Stops accepting, lets every request already read get its answer (within the grace time), then
  // drops the idle connections and joins the io threads. Idempotent.
  void stop();

 private:
  struct Impl;
  explicit HttpsServer(std::unique_ptr<Impl> impl);
  static std::variant<std::unique_ptr<HttpsServer>, std::string> startWith(std::unique_ptr<Impl> impl,
                                                                           HttpsServerOptions options);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vandrel::server
