#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

// Random jolts around the start value: `vibrato` shake points per cycle, each axis up to its
// `strength`, smoothly joined, then back exactly to the start. `randomness` (0..180 degrees) is how
// far each jolt may stray from a strict back-and-forth: 0 alternates full swings, 90 keeps the
// alternation with random sizes, 180 is fully random. With fadeOut the jolts shrink toward the end.
// The shape is a pure function of the seed and the cycle, so equal seeds give equal shakes.
class ShakeTween final : public Tween {
 public:
  ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
             int vibrato, float randomness, bool fadeOut, uint32_t seed);

  // Offset from the start at shake progress p (0..1) of cycle `cycle`.
  Vec3 Offset(float p, int cycle) const;

 protected:
  void Begin() override;
  void Apply(float eased, int cycle) override;
  void ReleaseBindings() override;

 private:
  Vec3 Point(int index, int cycle) const;

  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 strength_;
  Vec3 start_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  uint32_t seed_;
};

}  // namespace Tavoro
