#pragma once

#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/core/Lifetime.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace Tavoro {

// A non-owning handle of a scheduled timer or routine; Cancel() stops it, nothing runs after.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
  void Cancel() {
    if (auto c = cancelled_.lock()) *c = true;
  }
  bool Active() const {
    auto c = cancelled_.lock();
    return c && !*c;
  }

 private:
  std::weak_ptr<bool> cancelled_;
};

// Timers, per-frame watchers and step sequences of the frame loop, each bound to the lifetime of
// the object that started it (or to Forever()), plus worker tasks that report back on the main thread.
class Scheduler {
 public:
  using Fn = std::function<void()>;

  Scheduler();
  ~Scheduler();

  // A lifetime that never ends: for work that must outlive the screen that started it.
  static Lifetime Forever();

  TimerHandle After(double seconds, Lifetime owner, Fn fn, bool unscaled = false);
  TimerHandle AfterMs(double milliseconds, Lifetime owner, Fn fn) { return After(milliseconds / 1000.0, std::move(owner), std::move(fn)); }
  TimerHandle AfterFrames(long frames, Lifetime owner, Fn fn);
  // Runs every `seconds` until cancelled or the owner dies.
  TimerHandle Interval(double seconds, Lifetime owner, Fn fn, bool unscaled = false);
  // Runs every frame; returning false ends it.
  TimerHandle EveryFrame(Lifetime owner, std::function<bool()> fn);
  // Checks `predicate` every frame (from the next one on) and runs `fn` once when it holds.
  TimerHandle When(std::function<bool()> predicate, Lifetime owner, Fn fn);
  // Starts a step sequence at once (it runs to its first wait) and resumes it from later frames.
  TimerHandle Start(Routine routine, Lifetime owner);

  // Runs `work` on a worker thread, then `done(result)` on the main thread during a later frame
  // (only while the owner lives).
  // The work must own what it reads (copies or shared pointers): only `done` may touch objects
  // of the game, and it runs only while the owner lives.
  template <class Work, class Done>
  void RunOnWorker(Work work, Done done, Lifetime owner) {
    using R = std::invoke_result_t<Work>;
    auto queue = queue_;
    queue->WorkerStarted();
    Workers().Submit([queue, work = std::move(work), done = std::move(done), owner]() mutable {
      if constexpr (std::is_void_v<R>) {
        work();
        queue->Post([done = std::move(done), owner]() mutable {
          if (!owner.expired()) done();
        });
      } else {
        auto result = std::make_shared<R>(work());
        queue->Post([done = std::move(done), owner, result]() mutable {
          if (!owner.expired()) done(std::move(*result));
        });
      }
      queue->WorkerFinished();
    });
  }
  // The threads of RunOnWorker: the world's pool once set, else a small pool of this scheduler's own.
  void SetWorkers(WorkerPool* pool) { workers_ = pool; }
  // Queues `fn` for the main thread; callable from any thread.
  void Post(Fn fn) { queue_->Post(std::move(fn)); }
  // Number of worker results waiting for the main thread (for tests).
  size_t PendingPosted() const { return queue_->Size(); }
  // Blocks until every worker started so far has handed its result to the main-thread queue
  // (tests call it instead of waiting on the clock; the next Tick then delivers the results).
  void WaitForWorkers() { queue_->WaitIdle(); }

  // One frame: drains the main-thread queue, then timers, watchers and routines.
  void Tick(const TimeState& t);
  size_t ActiveCount() const { return tasks_.size(); }

 private:
  struct Task;
  struct MainQueue {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    std::vector<Fn> items;
    void WorkerStarted() {
      std::lock_guard<std::mutex> lock(mutex);
      ++running;
    }
    void WorkerFinished() {
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) idle.notify_all();
    }
    void WaitIdle() {
      std::unique_lock<std::mutex> lock(mutex);
      idle.wait(lock, [this] { return running == 0; });
    }
    void Post(Fn fn) {
      std::lock_guard<std::mutex> lock(mutex);
      items.push_back(std::move(fn));
    }
    std::vector<Fn> Take() {
      std::lock_guard<std::mutex> lock(mutex);
      return std::exchange(items, {});
    }
    size_t Size() {
      std::lock_guard<std::mutex> lock(mutex);
      return items.size();
    }
  };
  TimerHandle Add(std::unique_ptr<Task> task);
  bool Resume(Task& task, const TimeState& t);
  bool Ready(Task& task, const TimeState& t);

  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<std::unique_ptr<Task>> incoming_;
  WorkerPool& Workers();

  std::shared_ptr<MainQueue> queue_ = std::make_shared<MainQueue>();
  WorkerPool* workers_ = nullptr;
  std::unique_ptr<WorkerPool> ownWorkers_;
  const TimeState* now_ = nullptr;
  TimeState last_;
};

}  // namespace Tavoro
