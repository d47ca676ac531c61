#include "server/http/router.hpp"

#include <chrono>
#include <exception>

#include "base/log.hpp"

namespace vandrel::server {
namespace {

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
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
  routes_.push_back(Route{std::move(method), split(path), std::move(handler)});
}

HttpResponse Router::dispatch(const HttpRequest& request) const {
  auto started = std::chrono::steady_clock::now();
  std::string_view target = request.target;
  std::string_view path = target.substr(0, target.find('?'));

  Reply reply = failure(404, "no such endpoint");
  if (path.substr(0, kApiPrefix.size()) == kApiPrefix) {
    auto segments = split(path.substr(kApiPrefix.size()));
    const Route* found = nullptr;
    bool otherMethod = false;
    RouteRequest routed{request, {}};
    for (const auto& route : routes_) {
      if (!matches(route.segments, segments, nullptr)) continue;
      if (route.method != request.method) {
        otherMethod = true;
        continue;
      }
      matches(route.segments, segments, &routed.params);
      found = &route;
      break;
    }
    if (found) {
      try {
        reply = found->handler(routed);
      } catch (const std::exception& e) {
        platform::logError("server", std::string(path) + ": " + e.what());
        reply = failure(503, "temporarily unavailable");
      }
    } else if (otherMethod) {
      reply = failure(405, "method not allowed");
    }
  }

  auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
          .count();
  // Method, path, code and time only: never a header or a body (they hold tokens).
  platform::logInfo("server", request.method + " " + std::string(path) + " " + std::to_string(reply.code) +
                                  " " + std::to_string(micros) + "us " + request.peer);
  return toHttp(reply);
}

}  // namespace vandrel::server
