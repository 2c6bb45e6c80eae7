/*
 * Runs the life of one tween: wait out the delay, capture the start through Begin, write values
 * through Apply, then end. Advance is the per-frame path and Kill the early exit; completion on
 * either path goes through Finish. Begin, Apply and the callbacks may kill this same tween, so
 * alive_ is checked again before going on. The bindings and the OnUpdate callback are left in
 * place at death, since they may be the code now running; ReleaseCallbacks drops them later.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {

namespace {

// Frame times are floats; summing ten 0.1s can land a hair below 1.0. Without this slack a tween
// would finish a frame late.
constexpr double kTimeSlack = 1e-6;

}  // namespace

Tween::Tween(float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    spdlog::warn("Tween duration {} is not valid, using 0", duration);
    duration = 0;
  }
  duration_ = duration;
}

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops) {
  if (loops < -1) spdlog::warn("Tween loops {} read as endless", loops);
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    spdlog::warn("Tween delay {} is not valid, using 0", seconds);
    seconds = 0;
  }
  delay_ = seconds;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(std::weak_ptr<const void> lifetime) {
  // An empty handle (never owned anything) means "no target"; an expired one means the target is
  // already gone and the tween dies at its next update.
  const std::weak_ptr<const void> empty;
  const bool isEmpty = !lifetime.owner_before(empty) && !empty.owner_before(lifetime);
  hasTarget_ = !isEmpty;
  targetKey_ = isEmpty ? nullptr : lifetime.lock().get();
  target_ = std::move(lifetime);
  return shared_from_this();
}

TweenPtr Tween::SetTargetKey(const void* key) {
  // Drops any lifetime set earlier, so the tween no longer ends with that object.
  hasTarget_ = false;
  target_.reset();
  targetKey_ = key;
  return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return shared_from_this();
}

void Tween::Kill(bool complete) {
  if (!alive_) return;
  if (TargetExpired()) {
    alive_ = false;
    return;
  }
  if (!complete) {
    alive_ = false;
    // Moved to a local first, so the callback can call Kill again or set a new OnKill without
    // destroying the function that is running.
    std::function<void()> kill = std::move(onKill_);
    onKill_ = nullptr;
    if (kill) kill();
    return;
  }
  if (!started_) {
    started_ = true;
    delayElapsed_ = delay_;
    Begin();
    if (!alive_) return;
  }
  // An endless tween has no last cycle, so it jumps to the end of the current one.
  const int lastCycle = loops_ > 0 ? loops_ - 1 : completedLoops_;
  if (loops_ > 0) completedLoops_ = loops_;
  position_ = duration_;
  Apply(1.0f, lastCycle);
  if (!alive_) return;
  Finish();
}

void Tween::Complete() { Kill(true); }

void Tween::Advance(float dt) {
  if (TargetExpired()) {
    alive_ = false;
    return;
  }
  double step = dt > 0 ? dt : 0.0;  // also drops NaN
  if (!started_) {
    if (delayElapsed_ + step < delay_ - kTimeSlack) {
      delayElapsed_ += step;
      return;
    }
    // Time left over from the delay is played: with delay 0.5 and two steps of 0.3, the second
    // plays 0.1.
    step = std::max(0.0, step - (delay_ - delayElapsed_));
    delayElapsed_ = delay_;
    started_ = true;
    Begin();
    if (!alive_) return;
  }

  position_ += step;
  int cycle = completedLoops_;
  float eased;
  if (position_ >= duration_ - kTimeSlack) {
    // One or more cycles ended this frame; a long hitch may skip whole cycles.
    int ended = 1;
    // A zero length cannot be divided by, so each update counts as one cycle and three loops take
    // three updates.
    if (duration_ > 0) {
      // Duration 1 and position 2.25 give 2 ended cycles, and the next one starts 0.25 in.
      const double whole = std::floor((position_ + kTimeSlack) / duration_);
      ended = static_cast<int>(std::min(whole, 1e9));
    }
    if (loops_ > 0 && static_cast<long long>(completedLoops_) + ended >= loops_) {
      completedLoops_ = loops_;
      position_ = duration_;
      Apply(1.0f, loops_ - 1);
      if (!alive_) return;
      if (onUpdate_) onUpdate_();
      if (!alive_) return;
      Finish();
      return;
    }
    // The sum is made in 64 bits and capped, so an endless tween cannot overflow the counter.
    completedLoops_ = static_cast<int>(std::min<long long>(
        static_cast<long long>(completedLoops_) + ended, 2000000000LL));
    if (duration_ > 0) {
      // The slack may end a cycle slightly early, which would leave a tiny negative position.
      position_ = std::max(0.0, position_ - ended * duration_);
      cycle = completedLoops_;
      eased = EvaluateEase(ease_, static_cast<float>(position_ / duration_));
    } else {
      // An endless zero-length tween just holds its end value.
      position_ = 0;
      eased = 1.0f;
    }
  } else {
    eased = EvaluateEase(ease_, static_cast<float>(position_ / duration_));
  }
  Apply(eased, cycle);
  if (!alive_) return;
  if (onUpdate_) onUpdate_();
}

void Tween::Finish() {
  alive_ = false;
  std::function<void()> complete = std::move(onComplete_);
  onComplete_ = nullptr;
  // Both are taken out before either runs, so an OnKill set from inside OnComplete is not run.
  std::function<void()> kill = std::move(onKill_);
  onKill_ = nullptr;
  if (complete) complete();
  if (kill) kill();
}

void Tween::ReleaseCallbacks() {
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
  onKill_ = nullptr;
  target_.reset();
  ReleaseBindings();
}

}  // namespace Tavoro
