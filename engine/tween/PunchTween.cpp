/*
 * Swings a value out and back around its captured start. Begin reads the start once, Apply turns
 * eased progress into an offset through Shape, and ReleaseBindings drops the getter and setter
 * when the tween is dead.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {

PunchTween::PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                       float duration, int vibrato, float elasticity)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), punch_(punch) {
  if (vibrato < 1) {
    spdlog::warn("Punch vibrato {} is below 1, using 1", vibrato);
    vibrato = 1;
  }
  // NaN and infinity become 1, while finite values go to the nearer bound, so 1.7 becomes 1.
  if (!std::isfinite(elasticity) || elasticity < 0 || elasticity > 1) {
    const float fixed = std::isfinite(elasticity) ? Clamp01(elasticity) : 1.0f;
    spdlog::warn("Punch elasticity {} is outside 0..1, using {}", elasticity, fixed);
    elasticity = fixed;
  }
  vibrato_ = vibrato;
  elasticity_ = elasticity;
}

float PunchTween::Shape(float p, int vibrato, float elasticity) {
  if (!(p > 0.0f) || p >= 1.0f) return 0.0f;
  // 2 * vibrato half-swings, alternately toward the punch and back past the start, each a little
  // smaller than the one before so the pulse dies out on the start value.
  const int halves = 2 * std::max(1, vibrato);
  // With vibrato 2, elasticity 0.5 and p 0.375: h is 1.5, k 1, frac 0.5, amplitude 0.75 and side
  // -0.5, giving -0.375.
  const float h = p * static_cast<float>(halves);
  const int k = std::min(static_cast<int>(h), halves - 1);
  const float frac = h - static_cast<float>(k);
  const float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(halves);
  const float side = (k % 2 == 0) ? 1.0f : -elasticity;
  return side * amplitude * std::sin(kPi * frac);
}

void PunchTween::Begin() {
  if (getter_) start_ = getter_();
}

void PunchTween::Apply(float eased, int) {
  if (!setter_) return;
  const float p = Clamp01(eased);
  // An ease that leaves 0..1, such as OutBack, is cut off here and shows the plain start value.
  if (p >= 1.0f || p <= 0.0f) {
    setter_(start_);
    return;
  }
  setter_(start_ + punch_ * Shape(p, vibrato_, elasticity_));
}

void PunchTween::ReleaseBindings() {
  getter_ = nullptr;
  setter_ = nullptr;
}

}  // namespace Tavoro
