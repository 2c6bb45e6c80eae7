#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

// A springy pulse: the value swings from its start toward start + punch, back past the start by
// `elasticity` of that swing, and so on for `vibrato` oscillations of shrinking size, ending
// exactly on the start value. The ease warps the time of the whole pulse.
class PunchTween final : public Tween {
 public:
  PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
             int vibrato, float elasticity);

  // Offset from the start, as a fraction of `punch`, at pulse progress p (0..1). Public so that
  // the shape can be checked without a clock.
  static float Shape(float p, int vibrato, float elasticity);

 protected:
  void Begin() override;
  void Apply(float eased, int cycle) override;
  void ReleaseBindings() override;

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 punch_;
  Vec3 start_;
  int vibrato_;
  float elasticity_;
};

}  // namespace Tavoro
