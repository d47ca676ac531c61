/*
 * Answers the operator's three routes. Liveness and metrics are answered on the calling thread.
 * Readiness runs a small database read on the probe pool, so a slow database does not hold up the
 * caller.
 */
#include "server/ops/health.hpp"

#include "base/log.hpp"
#include "server/ops/request_record.hpp"

namespace vandrel::server {
namespace {

HttpResponse text(int status, std::string body, std::string type = "text/plain; charset=utf-8") {
  return HttpResponse{status, std::move(body), std::move(type)};
}

}  // namespace

bool Health::handles(std::string_view path) const {
  return path == "/healthz" || path == "/readyz" || path == "/metrics";
}

void Health::answer(HttpRequest request, Responder respond, WorkerPool& probe) const {
  std::string path = request.target.substr(0, request.target.find('?'));
  if (request.method != "GET" && request.method != "HEAD")
    return respond([] { return text(405, "method not allowed\n"); });
  if (path == "/healthz") return respond([] { return text(200, "ok\n"); });
  if (path == "/metrics") {
    auto body = metrics.prometheusText();
    return respond([body = std::move(body)]() mutable {
      return text(200, std::move(body), "text/plain; version=0.0.4; charset=utf-8");
    });
  }
  // The job holds a pointer to the repository and not this, so the repository has to outlive the
  // jobs posted to probe, while the Health need not.
  Repository* db = &store;
  probe.post([db, respond = std::move(respond)] {
    try {
      // The rows are not used; an exception is what tells that the database does not answer.
      db->players(0, 1);
      respond([] { return text(200, "ready\n"); });
    } catch (const std::exception& e) {
      base::logWarning("server", std::string("not ready: ") + oneLine(e.what()));
      respond([] { return text(503, "the database does not answer\n"); });
    }
  });
}

}  // namespace vandrel::server
