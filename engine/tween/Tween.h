#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Tavoro {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// One running motion, made by a TweenManager and advanced by its Update. The handle stays valid
// after the tween has ended; every control call on a dead tween does nothing.
//
// Timeline: wait the delay, capture the start value, play the cycle `loops` times (each cycle
// restarts from the start value), then run OnComplete once. A tween whose target has expired dies
// at its next update without running any callback.
//
// The settings return the handle so they chain: mgr.To(...)->SetEase(Ease::InSine)->SetLoops(-1).
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Unset plays the facility's default ease (OutQuad).
  TweenPtr SetEase(Ease ease);
  // Cycle count; -1 (or any negative) repeats without end, 0 is read as 1.
  TweenPtr SetLoops(int loops);
  // Seconds to wait before the start value is captured; only meaningful before the tween starts.
  TweenPtr SetDelay(float seconds);
  // true: advance by unscaled time, so the motion keeps going while the game's time scale is 0.
  TweenPtr SetUpdate(bool ignoreTimeScale);
  // Bind the tween to an object's life: once `lifetime` has expired the tween dies silently.
  // The object's address also becomes the key for TweenManager::KillTarget.
  TweenPtr SetTarget(std::weak_ptr<const void> lifetime);
  // A KillTarget key without a lifetime check, for objects not held by shared_ptr.
  TweenPtr SetTargetKey(const void* key);
  // Runs once, after the last cycle or on Kill(true). Not run for Kill(false) or target expiry.
  TweenPtr OnComplete(std::function<void()> callback);
  // Runs after every frame that wrote a value. Do not replace it from inside itself.
  TweenPtr OnUpdate(std::function<void()> callback);
  // Runs when the tween dies by completion or Kill (not on target expiry).
  TweenPtr OnKill(std::function<void()> callback);

  // Stop the tween. complete=false leaves the value where it stands and skips OnComplete;
  // complete=true jumps to the end value (capturing the start first if the delay is still
  // running) and runs OnComplete. Safe from inside the tween's own callbacks.
  void Kill(bool complete = false);
  // Same as Kill(true).
  void Complete();

  // False once the tween has completed, been killed or lost its target.
  bool IsActive() const { return alive_; }
  // True once the delay is over and the start value has been captured.
  bool HasStarted() const { return started_; }
  // Seconds played in the current cycle (0 during the delay).
  float Elapsed() const { return static_cast<float>(position_); }
  // Length of one cycle in seconds.
  float Duration() const { return static_cast<float>(duration_); }
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const { return completedLoops_; }
  Ease GetEase() const { return ease_; }
  bool IgnoresTimeScale() const { return ignoreTimeScale_; }
  // The address given to SetTarget, or nullptr.
  const void* Target() const { return targetKey_; }

 protected:
  explicit Tween(float duration);

  // Called once, when the delay is over (or by Kill(true) before that): read start values here.
  virtual void Begin() {}
  // Write the value for eased progress `eased` of cycle `cycle` (0-based). `eased` is exactly 1 at
  // the end of a cycle; back and elastic eases take it outside 0..1 in between.
  virtual void Apply(float eased, int cycle) = 0;
  // Drop getters and setters once the tween is dead, so captured objects are let go.
  virtual void ReleaseBindings() {}

 private:
  friend class TweenManager;

  void Advance(float dt);
  bool TargetExpired() const { return hasTarget_ && target_.expired(); }
  void Finish();
  void ReleaseCallbacks();

  double duration_ = 0;
  double position_ = 0;
  double delayElapsed_ = 0;
  float delay_ = 0;
  int loops_ = 1;
  int completedLoops_ = 0;
  Ease ease_ = Ease::Unset;
  bool ignoreTimeScale_ = false;
  bool started_ = false;
  bool alive_ = true;
  bool hasTarget_ = false;
  const void* targetKey_ = nullptr;
  std::weak_ptr<const void> target_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
  std::function<void()> onKill_;
};

}  // namespace Tavoro
