#include "server/ops/worker_pool.hpp"

#include <algorithm>

namespace vandrel::server {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::post(std::function<void()> job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // A busy worker takes the next job itself when it is done: waking one costs a system call on
    // both sides, so only a waiting worker is woken.
    wake = waitingWorkers_ > 0;
  }
  if (wake) ready_.notify_one();
}

std::size_t WorkerPool::waiting() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      if (!stopping_ && jobs_.empty()) {
        ++waitingWorkers_;
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --waitingWorkers_;
      }
      if (jobs_.empty()) return;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace vandrel::server
