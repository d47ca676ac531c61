#pragma once
// A fake transport for tests: a script answers each request (or fails it in transport), and
// the answers are delivered at the next pump(), in the order the requests were sent. Every
// request is recorded, so a test can check what the game sent.

#include <deque>
#include <functional>
#include <vector>

#include "platform/net/http_client.hpp"

namespace vandrel::platform {

class ScriptedHttpClient final : public HttpClient {
 public:
  using Script = std::function<HttpResponse(const HttpRequest&)>;

  // Without a script every request fails in transport ("no server").
  explicit ScriptedHttpClient(Script script = {}) : script_(std::move(script)) {}
  void setScript(Script script) { script_ = std::move(script); }
  // While held, answers wait in flight (pump delivers nothing).
  void hold(bool holding) { holding_ = holding; }

  void send(HttpRequest request, HttpCompletion done) override;
  void pump() override;
  void wait(std::chrono::milliseconds) override {}
  std::size_t inFlight() const override { return pending_.size(); }

  const std::vector<HttpRequest>& sent() const { return sent_; }
  void clearSent() { sent_.clear(); }

 private:
  Script script_;
  bool holding_ = false;
  std::vector<HttpRequest> sent_;
  std::deque<std::pair<HttpRequest, HttpCompletion>> pending_;
};

}  // namespace vandrel::platform
