/*
 * Matches a request to a route by path segments and method, runs its handler and turns the reply
 * into the JSON envelope. dispatch moves the request into a shared Routed, which goes to run,
 * directly or through the workers, and ends in finish; unmatched requests go straight to finish.
 * Pending jobs hold pointers to the route and the observer inside the Router, so the Router must
 * outlive them, and routes are to be added before requests arrive, since growing routes_ moves its
 * elements.
 */
#include "server/http/router.hpp"

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>

#include "base/log.hpp"

namespace vandrel::server {
namespace {

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With `<=` a trailing slash yields a last empty segment: "a/" gives "a" and "", and an empty
  // path gives one empty segment. So "a/" and "a" are different paths.
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             std::map<std::string, std::string, std::less<>>* params) {
  if (pattern.size() != path.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto& p = pattern[i];
    // "{}" is too short to be a placeholder and is compared as literal text. A placeholder needs a
    // non-empty segment, so "items/{id}" does not match "items/".
    if (p.size() > 2 && p.front() == '{' && p.back() == '}') {
      if (path[i].empty()) return false;
      if (params) (*params)[p.substr(1, p.size() - 2)] = path[i];
    } else if (p != path[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

Reply failure(int code, std::string message) {
  return Reply{code, nlohmann::ordered_json::array(), std::move(message)};
}

HttpResponse toHttp(const Reply& reply) {
  nlohmann::ordered_json body;
  body["code"] = reply.code;
  body["data"] = reply.data;
  if (!reply.message.empty()) body["message"] = reply.message;
  // Texts that came in as malformed UTF-8 go out with U+FFFD rather than failing the answer.
  return HttpResponse{reply.code,
                      body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

void Router::add(std::string method, std::string_view path, RouteHandler handler) {
  // Route is filled by position here and in the two methods below; reordering its members means
  // changing all three.
  routes_.push_back(Route{std::move(method), split(path), std::move(handler), {}, false, std::string(path)});
}

void Router::addAsync(std::string method, std::string_view path, AsyncRouteHandler handler) {
  routes_.push_back(Route{std::move(method), split(path), {}, std::move(handler), false, std::string(path)});
}

void Router::addQuick(std::string method, std::string_view path, RouteHandler handler) {
  routes_.push_back(Route{std::move(method), split(path), std::move(handler), {}, true, std::string(path)});
}

// One request on its way through: kept alive until its answer is logged and handed on.
struct Router::Routed {
  HttpRequest http;
  // Refers to the member above, so a copied Routed would still point at the original's request.
  // That is why it is passed around by shared_ptr.
  RouteRequest route{http, {}};
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::string path;
  std::string pattern = "unmatched";
  Responder respond;
  const RequestObserver* observer = nullptr;

  // The log line and the envelope's text are made where the answer is written, not on the
  // thread that gives the reply.
  static void finish(const std::shared_ptr<Routed>& self, Reply reply) {
    // Taken before the closure is handed over, so the logged time covers the handler and any wait
    // for a worker, but not the wait for the writing thread or the serialisation.
    auto finished = std::chrono::steady_clock::now();
    auto respond = self->respond;
    respond([self, finished, reply = std::move(reply)] {
      auto response = toHttp(reply);
      RequestRecord record;
      record.requestId = requestIdFor(self->http.header("x-request-id"));
      record.method = loggedText(self->http.method, 16);
      record.path = loggedPath(self->http.target);
      record.route = self->pattern;
      record.status = reply.code;
      record.requestBytes = self->http.body.size();
      record.responseBytes = response.body.size();
      record.micros = std::chrono::duration_cast<std::chrono::microseconds>(finished - self->started).count();
      record.peer = self->http.peer;
      if (self->observer && *self->observer)
        (*self->observer)(record);
      else
        // Method, path, code and time only: never a header or a body (they hold tokens).
        base::logInfo("server", record.method + " " + record.path + " " + std::to_string(record.status) +
                                    " " + std::to_string(record.micros) + "us " + record.peer);
      return response;
    });
  }
};

HttpResponse Router::dispatch(const HttpRequest& request) const {
  std::promise<HttpResponse> answer;
  auto future = answer.get_future();
  // The local promise can be captured by reference because get() below blocks until it is filled.
  // An exception from make() travels through it and is rethrown to the caller.
  dispatch(request, [&answer](MakeResponse make) {
    try {
      answer.set_value(make());
    } catch (...) {
      answer.set_exception(std::current_exception());
    }
  });
  return future.get();
}

void Router::dispatch(HttpRequest request, Responder respond) const {
  auto routed = std::make_shared<Routed>();
  routed->http = std::move(request);
  routed->respond = std::move(respond);
  routed->observer = &observer_;
  // The view is taken after the move into routed: moving a short string changes where its
  // characters live.
  std::string_view target = routed->http.target;
  std::string_view path = target.substr(0, target.find('?'));
  routed->path = loggedPath(path);

  const Route* found = nullptr;
  bool otherMethod = false;
  if (path.substr(0, kApiPrefix.size()) == kApiPrefix) {
    auto segments = split(path.substr(kApiPrefix.size()));
    for (const auto& route : routes_) {
      // Tested without params first, so a route that fits only in part, or has another method,
      // leaves no stray entries behind.
      if (!matches(route.segments, segments, nullptr)) continue;
      // The search goes on, as a later route may have the same path with the right method; 405 is
      // given only when none does.
      if (route.method != routed->http.method) {
        otherMethod = true;
        continue;
      }
      matches(route.segments, segments, &routed->route.params);
      found = &route;
      break;
    }
  }
  if (!found)
    return Routed::finish(
        routed, otherMethod ? failure(405, "method not allowed") : failure(404, "no such endpoint"));

  routed->pattern = found->pattern;
  if (found->quick || !workers_) return run(*found, routed);
  workers_([this, found, routed] { run(*found, routed); });
}

void Router::run(const Route& route, const std::shared_ptr<Routed>& routed) const {
  // Set before finish is called, so an exception thrown after an answer was given does not send a
  // second one. It is shared and atomic because the respond callback may run on another thread and
  // outlive this call.
  auto responded = std::make_shared<std::atomic<bool>>(false);
  try {
    if (route.asyncHandler) {
      route.asyncHandler(routed->route, [routed, responded](Reply reply) {
        responded->store(true);
        Routed::finish(routed, std::move(reply));
      });
      return;
    }
    auto reply = route.handler(routed->route);
    responded->store(true);
    Routed::finish(routed, std::move(reply));
  } catch (const std::exception& e) {
    base::logError("server", routed->path + ": " + oneLine(e.what()));
    if (!responded->load()) Routed::finish(routed, failure(503, "temporarily unavailable"));
  }
}

}  // namespace vandrel::server
