#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

// A screen shape (width x, height y) and the scale a fitting object takes on it.
struct RatioScreen {
  Vec2 ratio;
  Vec2 scale{1, 1};
};

}  // namespace Tavoro
