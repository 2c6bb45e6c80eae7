#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

// How a rotation tween reaches its end angles.
enum class RotateMode {
  // Take the shortest way round: each angle ends within 180 degrees of where it started.
  Fast = 0,
  // Turn the whole difference, even past 360 degrees (a +720 turn spins twice).
  FastBeyond360 = 1,
};

// The end angle (degrees) equal to `to` modulo 360 that lies within 180 degrees of `from`.
float ShortestAngleEnd(float from, float to);
// Per axis.
Vec3 ShortestAngleEnd(Vec3 from, Vec3 to);

}  // namespace Tavoro
