#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Rotation.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

// Owns and advances every running tween. The engine keeps one (Default()); tests make their own.
//
// A tween made at any time is first advanced by the next Update, so a tween made inside a callback
// never gets a slice of the frame that made it. Callbacks may make and kill tweens freely, the
// running one included. Everything runs on the main thread.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The engine's manager, made on first use.
  static TweenManager& Default();

  // Advance every tween: by scaledDt, or by unscaledDt for tweens with SetUpdate(true). Called once
  // per frame by the engine loop; not re-entrant (a nested call is refused with a log line).
  void Update(float scaledDt, float unscaledDt);

  // Move a value from its value at start (read through getter) to end.
  TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenPtr To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
  TweenPtr To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

  // Turn Euler angles (degrees) to endAngles. Fast picks the short way from the angles found at
  // start; FastBeyond360 is a plain move and turns the whole difference (0 -> 720 spins twice).
  TweenPtr Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endAngles, float duration,
                  RotateMode mode = RotateMode::Fast);

  // Springy pulse toward start + punch and back, ending exactly on the start value. vibrato:
  // oscillation count (at least 1); elasticity 0..1: how far it swings back past the start.
  // Plays at an even pace (Linear) unless an ease is set.
  TweenPtr Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                 int vibrato = 10, float elasticity = 1);

  // Random jolts of up to `strength` per axis, `vibrato` of them per cycle, ending exactly on the
  // start value; randomness in degrees (0..180), fadeOut shrinks them toward the end. The jolts
  // come from the manager's seed (SetSeed), so a run is reproducible. Linear unless an ease is set.
  TweenPtr Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                 int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // Type fullText into a label through setter over duration: a growing beginning of the text,
  // tags whole, UTF-8 characters whole. The ease applies to the typing progress.
  TweenPtr Text(std::function<void(const std::string&)> setter, std::string fullText, float duration);

  // A timer: writes nothing, runs OnComplete after `seconds`.
  TweenPtr Delay(float seconds);

  // Kill every live tween whose SetTarget address is `target`; returns how many. Tweens made by
  // the callbacks this runs are left alone.
  size_t KillTarget(const void* target, bool complete = false);
  // Kill every live tween (complete=true runs their completions).
  void KillAll(bool complete = false);
  // Live tweens, the ones waiting for their first update included.
  size_t ActiveCount() const;

  // Reseed the generator behind Shake.
  void SetSeed(uint32_t seed);

 private:
  TweenPtr Add(TweenPtr tween);
  // Kill tweens in `list` among its first `count` entries that match.
  size_t KillIn(std::vector<TweenPtr>& list, size_t count, const void* target, bool anyTarget, bool complete);

  std::vector<TweenPtr> running_;
  std::vector<TweenPtr> pending_;
  std::vector<TweenPtr> finished_;
  std::mt19937 random_;
  bool updating_ = false;
};

}  // namespace Tavoro
