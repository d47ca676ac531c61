/*
 * Queues requests for the game server, starts them when an address is known and runs their
 * completions from pump(). send() appends an entry and tries dispatch(), which hands it to the
 * transport; the transport's callback only stores the answer in the entry, and pump() later takes
 * the entry out and delivers it. With a simulated latency the clock decides when that happens, and
 * pump() blocks for an answer that is late. A failed address also becomes an answer, so callers
 * hear of it through the same completion.
 */
#include "platform/net/game_server_link.hpp"

#include "base/log.hpp"
#include "base/redact.hpp"

namespace vandrel::platform {

// Held by unique_ptr, so its address stays the same while requests_ grows and shrinks; the
// transport's callback finds the entry by that address.
struct GameServerLink::Request {
  HttpRequest http;
  std::string path;
  HttpCompletion done;
  double dueAt = 0;
  bool dispatched = false;
  std::optional<HttpResponse> answer;
};

GameServerLink::GameServerLink(std::unique_ptr<HttpClient> transport, ServerLinkOptions options)
    : transport_(std::move(transport)), options_(options) {}

GameServerLink::~GameServerLink() = default;

void GameServerLink::setAddress(Result<ServerAddress> address) {
  awaited_.reset();
  address_ = std::move(address);
  if (!address_->ok()) base::logError("net", "no game server: " + address_->error());
}

void GameServerLink::awaitAddress(std::shared_future<Result<ServerAddress>> address) {
  // Forgetting the old address makes requests not yet dispatched wait for the new one.
  address_.reset();
  awaited_ = std::move(address);
}

std::optional<std::string> GameServerLink::baseUrl() const {
  if (address_ && address_->ok()) return address_->value().baseUrl;
  return std::nullopt;
}

void GameServerLink::takeUpAddress(bool block) {
  if (address_ || !awaited_) return;
  if (!block && awaited_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // Copied out first: setAddress() resets awaited_, which may free the result that get() refers
  // to.
  Result<ServerAddress> got = awaited_->get();
  setAddress(std::move(got));
}

void GameServerLink::send(std::string_view method, std::string path,
                          std::map<std::string, std::string> headers, std::string body, HttpCompletion done,
                          std::optional<std::size_t> maxAnswerBytes) {
  auto r = std::make_unique<Request>();
  r->http.method = std::string(method);
  r->http.headers = std::move(headers);
  r->http.body = std::move(body);
  r->http.connectTimeout = options_.connectTimeout;
  r->http.totalTimeout = options_.totalTimeout;
  r->http.maxAnswerBytes = maxAnswerBytes.value_or(options_.maxAnswerBytes);
  r->path = std::move(path);
  r->done = std::move(done);
  // With the clock at 12.0 and a latency of 0.25 the answer is due at 12.25. Without a clock both
  // this and pump() read 0.0, so a positive latency needs setClock() first.
  if (options_.simulatedLatency) r->dueAt = (now_ ? now_() : 0.0) + *options_.simulatedLatency;
  requests_.push_back(std::move(r));
  takeUpAddress(false);
  dispatch(*requests_.back());
}

std::string GameServerLink::urlOf(const std::string& baseUrl, const std::string& path) {
  if (path.rfind("https://", 0) == 0 || path.rfind("http://", 0) == 0) return path;
  if (path.empty() || path[0] != '/') return baseUrl + path;
  // An absolute path is on the server's host: the base address up to its first path "/".
  std::size_t scheme = baseUrl.find("://");
  std::size_t slash = baseUrl.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return (slash == std::string::npos ? baseUrl : baseUrl.substr(0, slash)) + path;
}

void GameServerLink::dispatch(Request& r) {
  if (r.dispatched || !address_) return;
  // pump() calls this for the whole queue each time; the flag keeps a request from going out
  // twice.
  r.dispatched = true;
  if (!address_->ok()) {
    r.answer = HttpResponse{0, {}, "no game server: " + address_->error()};
    return;
  }
  r.http.url = urlOf(address_->value().baseUrl, r.path);
  // A request to another host trusts the platform's authorities, not the game server's own.
  if (r.path.rfind("https://", 0) != 0) r.http.caFile = address_->value().caFile;
  if (options_.logBodies)
    base::logInfo("net", base::describeRequestForLog(r.http.method, r.http.url, r.http.headers, r.http.body));
  else
    base::logDebug("net", r.http.method + " " + r.path);
  Request* target = &r;
  // The transport gets a copy, as deliver() still logs from r.http.
  transport_->send(r.http, [this, target](const HttpResponse& response) {
    // The request stays in requests_ until delivered, so the pointer is alive here.
    for (const auto& held : requests_)
      if (held.get() == target) target->answer = response;
  });
}

void GameServerLink::deliver(Request& r) {
  const HttpResponse& a = *r.answer;
  if (!a.answered())
    base::logWarning("net", r.http.method + " " + r.path + ": no answer (" + a.transport + ")");
  else if (options_.logBodies)
    base::logInfo("net", base::describeResponseForLog(a.status, r.http.url, a.body));
  else
    base::logDebug("net", r.http.method + " " + r.path + ": " + std::to_string(a.status));
}

void GameServerLink::pump() {
  takeUpAddress(false);
  for (auto& r : requests_) dispatch(*r);
  transport_->pump();

  const bool simulated = options_.simulatedLatency.has_value();
  const double now = simulated && now_ ? now_() : 0.0;
  // Completions may send more requests (appended at the back); each is looked at once here.
  for (std::size_t i = 0; i < requests_.size();) {
    Request& r = *requests_[i];
    if (simulated) {
      if (r.dueAt > now) {
        ++i;
        continue;
      }
      // Due: wait for the real answer, so the run sees it at the same frame every time.
      while (!r.answer) {
        // With neither an address nor a future for one, no answer can come and the loop would not
        // end.
        if (!address_ && !awaited_) r.answer = HttpResponse{0, {}, "no game server address"};
        if (r.answer) break;
        takeUpAddress(true);
        dispatch(r);
        if (r.answer) break;
        transport_->wait(std::chrono::milliseconds(20));
        transport_->pump();
      }
    } else if (!r.answer) {
      ++i;
      continue;
    }
    // Taken out before its completion runs, which may call send() and change the queue. i stays
    // put, because erase() moves the next entry into its place.
    std::unique_ptr<Request> taken = std::move(requests_[i]);
    requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
    deliver(*taken);
    if (taken->done) taken->done(*taken->answer);
  }
}

}  // namespace vandrel::platform
