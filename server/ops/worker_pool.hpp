#pragma once
// The threads the routes run on, so that the io threads only do TLS and HTTP: a handler waiting
// for its database holds a worker, never the thread that reads other players' requests.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vandrel::server {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  // Runs what was queued, then joins.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> job);
  // Jobs queued and not yet started: how far the workers are behind.
  std::size_t waiting() const;

 private:
  void run();
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  int waitingWorkers_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace vandrel::server
