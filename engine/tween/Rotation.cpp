/*
 * Picks the end angle nearest the start by adding the signed remainder: 350 to 10 gives 350 + 20 =
 * 370.
 */
#include "engine/tween/Rotation.h"

#include <cmath>

namespace Tavoro {

float ShortestAngleEnd(float from, float to) {
  if (!std::isfinite(from) || !std::isfinite(to)) return to;
  return from + std::remainder(to - from, 360.0f);
}

Vec3 ShortestAngleEnd(Vec3 from, Vec3 to) {
  return {ShortestAngleEnd(from.x, to.x), ShortestAngleEnd(from.y, to.y), ShortestAngleEnd(from.z, to.z)};
}

}  // namespace Tavoro
