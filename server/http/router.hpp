#pragma once
// The game server's router: (method, path below the API prefix) -> handler, and the answer
// envelope {"code": ..., "data": ...} that every game-server answer carries, with the HTTP status
// equal to the code. A path segment written "{name}" matches any one segment.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/http/https_server.hpp"
#include "server/ops/request_record.hpp"

namespace vandrel::server {

inline constexpr std::string_view kApiPrefix = "/api/v1/";

struct Reply {
  int code = 200;
  nlohmann::ordered_json data = nlohmann::ordered_json::array();
  std::string message;  // English diagnostic for errors; the client never reads it
};

Reply failure(int code, std::string message);
// The envelope's text and the status that goes with it.
HttpResponse toHttp(const Reply& reply);

struct RouteRequest {
  const HttpRequest& http;
  std::map<std::string, std::string, std::less<>> params;  // the "{name}" segments
};

using RouteHandler = std::function<Reply(const RouteRequest&)>;
// A route that answers later (an upload waiting for its batch's commit): `respond` is called
// exactly once, from any thread, possibly after the handler returned. The request stays valid
// until then. A handler that throws before responding answers 503.
using Respond = std::function<void(Reply)>;
using AsyncRouteHandler = std::function<void(const RouteRequest&, Respond)>;

// Where routes run: a function that runs a job on another thread (the worker pool). Without one
// they run on the caller's thread.
using RunElsewhere = std::function<void(std::function<void()>)>;
// Told of every answered request, on the thread that writes the answer.
using RequestObserver = std::function<void(const RequestRecord&)>;

class Router {
 public:
  void add(std::string method, std::string_view path, RouteHandler handler);
  void addAsync(std::string method, std::string_view path, AsyncRouteHandler handler);
  // A route that never touches storage or blocks (the clock, health): it runs at once on the
  // thread that read the request, so it answers while the workers wait for a stalled database.
  void addQuick(std::string method, std::string_view path, RouteHandler handler);
  void setWorkers(RunElsewhere workers) { workers_ = std::move(workers); }
  // Without an observer each request is one line of the platform log.
  void setObserver(RequestObserver observer) { observer_ = std::move(observer); }
  // Answers every request: 404 for an unknown path, 405 for a known path with another method,
  // 503 when a handler throws (the client retries on 503 and takes most other codes as done).
  // This form waits for an asynchronous route's answer.
  HttpResponse dispatch(const HttpRequest& request) const;
  // The same, answering through `respond` (at once for the synchronous routes).
  void dispatch(HttpRequest request, Responder respond) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    RouteHandler handler;
    AsyncRouteHandler asyncHandler;  // when set, in place of `handler`
    bool quick = false;
    std::string pattern;  // as added, for the metrics
  };
  struct Routed;
  void run(const Route& route, const std::shared_ptr<Routed>& routed) const;
  std::vector<Route> routes_;
  RunElsewhere workers_;
  RequestObserver observer_;
};

}  // namespace vandrel::server
