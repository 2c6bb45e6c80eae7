#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Tavoro {

class AsyncOperation;

// A step sequence written as a coroutine:
//   Routine Cover() { PlayAnimOutScreen(); co_await WaitUntil{[&]{ return completeEnd; }};
//                     co_await NextFrame{}; Act(); co_await WaitSeconds{0.3f}; ... }
// Routines start when handed to the scheduler and resume once per frame at most.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a suspended routine waits for; checked once per frame by the scheduler.
  struct Wait {
    enum class Kind { None, Frames, Seconds, UnscaledSeconds, Until, Operation } kind = Kind::None;
    long frames = 0;
    double seconds = 0;
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> operation;
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
  void await_resume() const noexcept {}
};
template <class F>
WaitAwaiter(F) -> WaitAwaiter<F>;
}  // namespace detail

// Resume on the next frame.
struct NextFrame {
  auto operator co_await() const {
    return detail::WaitAwaiter{[](Routine::Wait& w) { w = {}; w.kind = Routine::Wait::Kind::Frames; w.frames = 1; }};
  }
};
// Resume after `n` frames.
struct WaitFrames {
  long n;
  auto operator co_await() const {
    return detail::WaitAwaiter{[n = n](Routine::Wait& w) { w = {}; w.kind = Routine::Wait::Kind::Frames; w.frames = n; }};
  }
};
// Resume once this many seconds of (scaled, unless told) game time have passed.
struct WaitSeconds {
  double seconds;
  bool unscaled = false;
  auto operator co_await() const {
    return detail::WaitAwaiter{[s = seconds, u = unscaled](Routine::Wait& w) {
      w = {};
      w.kind = u ? Routine::Wait::Kind::UnscaledSeconds : Routine::Wait::Kind::Seconds;
      w.seconds = s;
    }};
  }
};
// Resume on the first frame check at which the predicate holds (checked from the next frame on).
struct WaitUntil {
  std::function<bool()> predicate;
  auto operator co_await() const {
    return detail::WaitAwaiter{[p = predicate](Routine::Wait& w) { w = {}; w.kind = Routine::Wait::Kind::Until; w.until = p; }};
  }
};
// Resume once the operation is done (at once on the next check when it is none or already done).
struct WaitOperation {
  std::shared_ptr<AsyncOperation> operation;
  auto operator co_await() const {
    return detail::WaitAwaiter{[op = operation](Routine::Wait& w) { w = {}; w.kind = Routine::Wait::Kind::Operation; w.operation = op; }};
  }
};

}  // namespace Tavoro
