#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavoro {

// A fixed set of threads running submitted jobs in order; the caller waits for all of them when
// it needs their results within the same frame (picture decoding, painting bands), or hands
// results back through the scheduler (the world's background work). With `lazy`, the threads
// start with the first job, so a world that never needs them costs none.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads, bool lazy = false) : count_(threads == 0 ? 1 : threads) {
    if (!lazy) Start();
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t size() const { return count_; }

  void Submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) Start();
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Returns once every job submitted so far has finished.
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
  }

 private:
  void Start() {
    for (unsigned i = 0; i < count_; ++i) threads_.emplace_back([this] { Loop(); });
  }
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_ && jobs_.empty()) return;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
      lock.unlock();
      job();
      lock.lock();
      if (--running_ == 0 && jobs_.empty()) idle_.notify_all();
    }
  }

  unsigned count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  int running_ = 0;
  bool stop_ = false;
};

}  // namespace Tavoro
