#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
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

// GCC 12 destroys the temporaries of a co_await operand at the wrong time when they have a
// destructor (a shared pointer or a std::function inside one is freed while still in use), so
// every waiter below is trivially destructible: it holds only plain values, a predicate that
// captures plain values, or a reference to a local of the routine, and copies what the wait
// needs into the routine's promise when it suspends.
namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
struct NextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = Routine::Wait::Kind::Frames;
    w.frames = 1;
  }
};
// Resume after `n` frames.
struct WaitFrames : detail::WaitBase {
  long n;
  explicit WaitFrames(long frames) : n(frames) {}
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = Routine::Wait::Kind::Frames;
    w.frames = n;
  }
};
// Resume once this many seconds of (scaled, unless told) game time have passed.
struct WaitSeconds : detail::WaitBase {
  double seconds;
  bool unscaled = false;
  explicit WaitSeconds(double s, bool unscaledTime = false) : seconds(s), unscaled(unscaledTime) {}
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = unscaled ? Routine::Wait::Kind::UnscaledSeconds : Routine::Wait::Kind::Seconds;
    w.seconds = seconds;
  }
};
// Resume on the first frame check at which the predicate holds (checked from the next frame on).
// The predicate may capture only plain values (pointers, numbers, references).
template <class F>
struct WaitUntil : detail::WaitBase {
  static_assert(std::is_trivially_destructible_v<F>, "capture plain values only: see the note above");
  F predicate;
  explicit WaitUntil(F p) : predicate(p) {}
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = Routine::Wait::Kind::Until;
    w.until = predicate;
  }
};
// Resume once the operation is done (at once on the next check when it is none or already done).
// Takes a local of the routine by reference; the wait keeps its own copy.
struct WaitOperation : detail::WaitBase {
  const std::shared_ptr<AsyncOperation>& operation;
  explicit WaitOperation(const std::shared_ptr<AsyncOperation>& op) : operation(op) {}
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = Routine::Wait::Kind::Operation;
    w.operation = operation;
  }
};

}  // namespace Tavoro
