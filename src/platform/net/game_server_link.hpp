#pragma once
// The game's one way to its server: relative paths on the server's base address, the certificate
// authority to trust, the time-outs, logging with every token taken out, and (in the headless
// runner) answers delivered a fixed simulated latency after their request, so seeded runs stay
// deterministic whatever the real answer takes.
//
// The address may be known later than the first request (the embedded server starts on a
// thread of its own): requests wait for it, in order, and are sent as soon as it is known.

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/net/http_client.hpp"

namespace vandrel::platform {

struct ServerAddress {
  std::string baseUrl;  // https://host:port/api/v1/
  std::string caFile;   // the one CA to trust; empty: the platform's bundle
};

struct ServerLinkOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // Seconds of the frame clock from a request to its completion; none: as soon as it answers.
  std::optional<double> simulatedLatency;
  bool logBodies = false;                    // request and answer bodies in the log (tokens redacted)
  std::size_t maxAnswerBytes = 1024 * 1024;  // see HttpRequest
};

class GameServerLink {
 public:
  GameServerLink(std::unique_ptr<HttpClient> transport, ServerLinkOptions options);
  ~GameServerLink();

  void setAddress(Result<ServerAddress> address);
  // The address comes later; the link takes it up at a pump once it is ready (or when a due
  // answer of the simulated latency needs it).
  void awaitAddress(std::shared_future<Result<ServerAddress>> address);
  // The clock the simulated latency counts on (the frame clock, in seconds).
  void setClock(std::function<double()> now) { now_ = std::move(now); }

  // The address of a path: relative to the base address; a path starting with "/" on the base
  // address's host; a whole "https://" address as it is.
  static std::string urlOf(const std::string& baseUrl, const std::string& path);

  // Sends method + base address + path. Headers and body as given; the completion runs from pump().
  void send(std::string_view method, std::string path, std::map<std::string, std::string> headers,
            std::string body, HttpCompletion done);
  void pump();

  // The base address once known.
  std::optional<std::string> baseUrl() const;
  std::size_t pending() const { return requests_.size(); }
  HttpClient& transport() { return *transport_; }
  const ServerLinkOptions& options() const { return options_; }

 private:
  struct Request;
  void takeUpAddress(bool block);
  void dispatch(Request& r);
  void deliver(Request& r);

  std::unique_ptr<HttpClient> transport_;
  ServerLinkOptions options_;
  std::optional<std::shared_future<Result<ServerAddress>>> awaited_;
  std::optional<Result<ServerAddress>> address_;
  std::function<double()> now_;
  std::deque<std::unique_ptr<Request>> requests_;  // in the order they were sent
};

}  // namespace vandrel::platform
