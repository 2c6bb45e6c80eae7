#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace Tavoro {

// A fixed set of threads running submitted jobs in order; the caller waits for all of them when
// it needs their results within the same frame (picture decoding, painting bands), or hands
// results back through the scheduler (the world's background work). With `lazy`, the threads
// start with the first job, so a world that never needs them costs none.
//
// Waking and waiting go through a semaphore and an atomic counter rather than condition
// variables: under many submits a frame, this machine's C library was seen to hang inside
// pthread_cond_signal (the painting frame never finished).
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
    available_.release(static_cast<std::ptrdiff_t>(threads_.size()));
    for (auto& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t size() const { return count_; }

  void Submit(std::function<void()> job) {
    unfinished_.fetch_add(1, std::memory_order_acq_rel);
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) Start();
      jobs_.push_back(std::move(job));
    }
    available_.release();
  }

  // Returns once every job submitted so far has finished.
  void WaitIdle() {
    for (int left = unfinished_.load(std::memory_order_acquire); left != 0; left = unfinished_.load(std::memory_order_acquire))
      unfinished_.wait(left, std::memory_order_acquire);
  }

 private:
  void Start() {
    for (unsigned i = 0; i < count_; ++i) threads_.emplace_back([this] { Loop(); });
  }
  void Loop() {
    for (;;) {
      available_.acquire();
      std::function<void()> job;
      {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) {
          if (stop_) return;
          continue;
        }
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
      if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_all();
    }
  }

  unsigned count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::counting_semaphore<> available_{0};
  std::deque<std::function<void()>> jobs_;
  // Jobs submitted and not yet finished (queued or running).
  std::atomic<int> unfinished_{0};
  bool stop_ = false;
};

}  // namespace Tavoro
