/*
 * Moves a value through a chain of pseudo-random points around its start. Apply asks Offset for
 * the displacement, Offset finds the two neighbouring points and blends them, and Point computes
 * each one from the seed, cycle, index and axis by hashing. No path is stored, so progress can be
 * evaluated in any order with the same result.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {

namespace {

// A small integer hash with good avalanche; stateless so the tween needs no stored path.
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Uniform in [0, 1).
float Unit(uint32_t seed, int cycle, int index, int axis) {
  // Each input gets its own multiplier and round, so swapping cycle and index does not simply give
  // the same hash.
  uint32_t h = Mix(seed ^ 0x9e3779b9U);
  h = Mix(h ^ static_cast<uint32_t>(cycle) * 0x85ebca6bU);
  h = Mix(h ^ static_cast<uint32_t>(index) * 0xc2b2ae35U);
  h = Mix(h ^ static_cast<uint32_t>(axis) * 0x27d4eb2fU);
  // Keeps 24 bits, which a float holds exactly; the largest result is 16777215 / 16777216, still
  // below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Its slope is 0 at 0 and 1, so neighbouring segments meet without a kink.
float Smooth(float f) { return f * f * (3.0f - 2.0f * f); }

}  // namespace

ShakeTween::ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       Vec3 strength, int vibrato, float randomness, bool fadeOut, uint32_t seed)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      fadeOut_(fadeOut),
      seed_(seed) {
  if (vibrato < 1) {
    spdlog::warn("Shake vibrato {} is below 1, using 1", vibrato);
    vibrato = 1;
  }
  if (!std::isfinite(randomness) || randomness < 0 || randomness > 180) {
    const float fixed = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    spdlog::warn("Shake randomness {} is outside 0..180, using {}", randomness, fixed);
    randomness = fixed;
  }
  vibrato_ = vibrato;
  randomness_ = randomness;
}

Vec3 ShakeTween::Point(int index, int cycle) const {
  // Points 0 and vibrato + 1 are the start itself; the ones between are the jolts.
  if (index <= 0 || index > vibrato_) return Vec3::Zero();
  const float amplitude =
      fadeOut_ ? 1.0f - static_cast<float>(index - 1) / static_cast<float>(vibrato_) : 1.0f;
  const float base = static_cast<float>((index - 1) % 2) * 180.0f;
  float axes[3];
  const float strength[3] = {strength_.x, strength_.y, strength_.z};
  for (int a = 0; a < 3; ++a) {
    // At randomness 90 the angle stays within 90 degrees of base, so odd points push along
    // strength and even ones against it.
    const float stray = (Unit(seed_, cycle, index, a) * 2.0f - 1.0f) * randomness_;
    axes[a] = std::cos((base + stray) * kDeg2Rad) * amplitude * strength[a];
  }
  return {axes[0], axes[1], axes[2]};
}

Vec3 ShakeTween::Offset(float p, int cycle) const {
  if (!(p > 0.0f) || p >= 1.0f) return Vec3::Zero();
  // Four points need five segments, counting the way out and back; p 0.5 then gives s 2.5, halfway
  // between points 2 and 3.
  const int segments = vibrato_ + 1;
  const float s = p * static_cast<float>(segments);
  const int k = std::min(static_cast<int>(s), segments - 1);
  const float frac = s - static_cast<float>(k);
  return Lerp(Point(k, cycle), Point(k + 1, cycle), Smooth(frac));
}

void ShakeTween::Begin() {
  if (getter_) start_ = getter_();
}

void ShakeTween::Apply(float eased, int cycle) {
  if (!setter_) return;
  const float p = Clamp01(eased);
  if (p <= 0.0f || p >= 1.0f) {
    setter_(start_);
    return;
  }
  setter_(start_ + Offset(p, cycle));
}

void ShakeTween::ReleaseBindings() {
  getter_ = nullptr;
  setter_ = nullptr;
}

}  // namespace Tavoro
