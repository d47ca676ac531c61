#pragma once
// The operator's routes beside the API: GET /healthz (the process answers), GET /readyz (the
// database answers; 503 otherwise) and GET /metrics (Prometheus text). They are not logged per
// request: a scraper every few seconds would fill the log.

#include <string_view>

#include "server/http/https_server.hpp"
#include "server/ops/metrics.hpp"
#include "server/ops/worker_pool.hpp"
#include "server/store/repository.hpp"

namespace vandrel::server {

struct Health {
  Repository& store;
  Metrics& metrics;

  bool handles(std::string_view path) const;
  // /healthz and /metrics at once; /readyz asks the database on `probe`'s thread.
  void answer(HttpRequest request, Responder respond, WorkerPool& probe) const;
};

}  // namespace vandrel::server
