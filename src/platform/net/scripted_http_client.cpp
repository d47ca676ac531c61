#include "platform/net/scripted_http_client.hpp"

namespace vandrel::platform {

void ScriptedHttpClient::send(HttpRequest request, HttpCompletion done) {
  sent_.push_back(request);
  pending_.emplace_back(std::move(request), std::move(done));
}

void ScriptedHttpClient::pump() {
  if (holding_) return;
  // Only what was sent before this pump answers in it; completions may send more.
  std::deque<std::pair<HttpRequest, HttpCompletion>> due;
  due.swap(pending_);
  for (auto& [request, done] : due) {
    HttpResponse response = script_ ? script_(request) : HttpResponse{0, {}, "no server"};
    // The request's own cap holds here as on the wire.
    if (response.body.size() > request.maxAnswerBytes)
      response = HttpResponse{0, {}, answerTooLarge(request.maxAnswerBytes)};
    if (done) done(response);
  }
}

}  // namespace vandrel::platform
