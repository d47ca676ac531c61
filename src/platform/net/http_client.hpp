#pragma once
// One HTTP exchange at a time per request, many in flight: the transport under the game server
// link. Completions are delivered from pump(), on the thread that calls it (the main thread).

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace vandrel::platform {

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;     // https:// only; other schemes fail in transport
  std::map<std::string, std::string> headers;
  std::string body;
  // The one certificate authority to trust; empty: the platform's CA bundle. Verification of the
  // peer and of its host name is never switched off.
  std::string caFile;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // An answer body longer than this fails in transport (its failure branch), whatever its
  // Content-Length says: the largest real answer (a progress document in its envelope) is well
  // under it.
  std::size_t maxAnswerBytes = 1024 * 1024;
};

struct HttpResponse {
  long status = 0;        // 0 when no answer came (transport failure)
  std::string body;       // the whole body as text
  std::string transport;  // what failed in transport, empty when an answer came
  bool answered() const { return transport.empty(); }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, HttpCompletion done) = 0;
  // Moves transfers on and delivers what has finished, without blocking.
  virtual void pump() = 0;
  // Blocks until some transfer may have moved on, at most `limit`; then pump() delivers.
  virtual void wait(std::chrono::milliseconds limit) = 0;
  virtual std::size_t inFlight() const = 0;
};

}  // namespace vandrel::platform
