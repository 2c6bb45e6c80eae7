/*
 * Runs timers, watchers and coroutines from one Tick per frame. Scheduling calls build a Task and
 * put it in incoming_; Tick moves those into tasks_, steps them in order and erases the cancelled
 * ones at the end. Cancelling only sets a flag shared with the TimerHandle, so a task can be
 * stopped from inside a callback while the list is being walked. Due times are measured against
 * last_, the time given to the latest Tick.
 */
#include "engine/time/Scheduler.h"

#include <spdlog/spdlog.h>

#include "engine/scene/Scene.h"

namespace Tavoro {
namespace {
// Float sums of frame steps land a hair short of round figures (18 x 1/60 < 0.3).
constexpr double kEpsilon = 1e-6;
}  // namespace

struct Scheduler::Task {
  enum class Kind { Once, Frames, Interval, EveryFrame, When, Routine } kind;
  Lifetime owner;
  // The handle holds this weakly, so once the task is destroyed the handle reports inactive and
  // Cancel does nothing.
  std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
  Fn fn;
  std::function<bool()> predicate;  // EveryFrame, When
  double due = 0;
  double period = 0;
  bool unscaled = false;
  long frames = 0;
  Routine::Handle routine;
  double routineDue = 0;
  long routineFrames = 0;
  // Start took the coroutine out of its Routine, so the task owns it; destroying it while
  // suspended also destroys its locals.
  ~Task() {
    if (routine) routine.destroy();
  }
};

Scheduler::Scheduler() = default;
// Worker tasks are short; letting one outlive the world would let it run during teardown.
Scheduler::~Scheduler() { queue_->WaitIdle(); }

WorkerPool& Scheduler::Workers() {
  if (workers_) return *workers_;
  if (!ownWorkers_) ownWorkers_ = std::make_unique<WorkerPool>(2, true);
  return *ownWorkers_;
}

Lifetime Scheduler::Forever() {
  static std::shared_ptr<const int> forever = std::make_shared<const int>(0);
  return forever;
}

TimerHandle Scheduler::Add(std::unique_ptr<Task> task) {
  // Taken before the move, since task is empty afterwards.
  TimerHandle h(task->cancelled);
  incoming_.push_back(std::move(task));
  return h;
}

TimerHandle Scheduler::After(double seconds, Lifetime owner, Fn fn, bool unscaled) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::Once;
  t->owner = std::move(owner);
  t->fn = std::move(fn);
  t->unscaled = unscaled;
  // With last_ at 2.0, a delay of 0.3 is due at 2.3, however far into the frame the call comes.
  t->due = (unscaled ? last_.unscaledTime : last_.time) + seconds;
  return Add(std::move(t));
}

TimerHandle Scheduler::AfterFrames(long frames, Lifetime owner, Fn fn) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::Frames;
  t->owner = std::move(owner);
  t->fn = std::move(fn);
  t->frames = frames < 1 ? 1 : frames;
  return Add(std::move(t));
}

TimerHandle Scheduler::Interval(double seconds, Lifetime owner, Fn fn, bool unscaled) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::Interval;
  t->owner = std::move(owner);
  t->fn = std::move(fn);
  t->unscaled = unscaled;
  // A zero or negative period becomes one millisecond, so due still moves forward after each run.
  t->period = seconds > 0 ? seconds : 1e-3;
  t->due = (unscaled ? last_.unscaledTime : last_.time) + t->period;
  return Add(std::move(t));
}

TimerHandle Scheduler::EveryFrame(Lifetime owner, std::function<bool()> fn) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::EveryFrame;
  t->owner = std::move(owner);
  t->predicate = std::move(fn);
  return Add(std::move(t));
}

TimerHandle Scheduler::When(std::function<bool()> predicate, Lifetime owner, Fn fn) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::When;
  t->owner = std::move(owner);
  t->predicate = std::move(predicate);
  t->fn = std::move(fn);
  return Add(std::move(t));
}

TimerHandle Scheduler::Start(Routine routine, Lifetime owner) {
  auto t = std::make_unique<Task>();
  t->kind = Task::Kind::Routine;
  t->owner = std::move(owner);
  t->routine = routine.Release();
  if (!t->routine) return {};
  // If the sequence ends before its first wait, the task is destroyed on return and this handle is
  // already inactive.
  TimerHandle h(t->cancelled);
  // Run synchronously to the first wait, as a caller expects of starting a sequence.
  if (!Resume(*t, last_)) return h;
  incoming_.push_back(std::move(t));
  return h;
}

// Resumes the routine; returns false when it has finished (or failed).
bool Scheduler::Resume(Task& task, const TimeState& t) {
  auto& promise = task.routine.promise();
  // Drops what the last wait held, such as its predicate or operation, before the routine sets a
  // new one.
  promise.wait = {};
  task.routine.resume();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      spdlog::error("A step sequence stopped on an error: {}", e.what());
    } catch (...) {
      spdlog::error("A step sequence stopped on an unknown error");
    }
    // The error ends only this routine: the caller drops the task as if it had finished.
    return false;
  }
  if (task.routine.done()) return false;
  auto& w = promise.wait;
  switch (w.kind) {
    case Routine::Wait::Kind::Seconds: task.routineDue = t.time + w.seconds; break;
    case Routine::Wait::Kind::UnscaledSeconds: task.routineDue = t.unscaledTime + w.seconds; break;
    case Routine::Wait::Kind::Frames: task.routineFrames = w.frames; break;
    default: break;
  }
  return true;
}

bool Scheduler::Ready(Task& task, const TimeState& t) {
  auto& w = task.routine.promise().wait;
  switch (w.kind) {
    case Routine::Wait::Kind::None: return true;
    // Counts down once per tick, so a wait of 1 is ready on the next check, and so is 0 or less.
    case Routine::Wait::Kind::Frames: return --task.routineFrames <= 0;
    case Routine::Wait::Kind::Seconds: return t.time + kEpsilon >= task.routineDue;
    case Routine::Wait::Kind::UnscaledSeconds: return t.unscaledTime + kEpsilon >= task.routineDue;
    case Routine::Wait::Kind::Until: return !w.until || w.until();
    case Routine::Wait::Kind::Operation: return !w.operation || w.operation->isDone();
  }
  return true;
}

void Scheduler::Tick(const TimeState& t) {
  last_ = t;
  // Take empties the queue under its lock and the functions run after it is released, so they may
  // Post again; that work runs next tick. Timers they start are still in incoming_ and join the
  // pass below.
  for (auto& fn : queue_->Take()) fn();

  // Work scheduled during this tick waits for the next one.
  for (auto& task : incoming_) tasks_.push_back(std::move(task));
  incoming_.clear();
  // Callbacks add to incoming_, not tasks_, so the count and the task reference stay valid
  // throughout the loop.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    Task& task = *tasks_[i];
    if (*task.cancelled) continue;
    if (task.owner.expired()) {
      *task.cancelled = true;
      continue;
    }
    const double now = task.unscaled ? t.unscaledTime : t.time;
    switch (task.kind) {
      case Task::Kind::Once:
        // The flag is set before the callback, so the handle already reads inactive inside it.
        if (now + kEpsilon >= task.due) {
          *task.cancelled = true;
          task.fn();
        }
        break;
      case Task::Kind::Frames:
        if (--task.frames <= 0) {
          *task.cancelled = true;
          task.fn();
        }
        break;
      case Task::Kind::Interval:
        if (now + kEpsilon >= task.due) {
          // Stepping from the old due time keeps the rhythm: with period 0.5 and due 1.0, a tick
          // at 1.02 sets 1.5, not 1.52. After a long frame, missed runs are made up one per tick.
          task.due += task.period;
          task.fn();
        }
        break;
      case Task::Kind::EveryFrame:
        if (!task.predicate()) *task.cancelled = true;
        break;
      case Task::Kind::When:
        if (task.predicate()) {
          *task.cancelled = true;
          task.fn();
        }
        break;
      case Task::Kind::Routine:
        if (Ready(task, t) && !Resume(task, t)) *task.cancelled = true;
        break;
    }
  }
  // Tasks are destroyed only here, after the loop, so no callback is freed while it is running.
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& task) { return *task->cancelled; });
}

}  // namespace Tavoro
