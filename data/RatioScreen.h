#pragma once

#include "engine/core/Math.h"
#include "engine/core/TableReflection.h"

namespace Tavoro {

// A screen shape (width x, height y) and the scale a fitting object takes on it.
struct RatioScreen {
  Vec2 ratio;
  Vec2 scale{1, 1};

  static void Describe(TableFields<RatioScreen>& t);
};

}  // namespace Tavoro
