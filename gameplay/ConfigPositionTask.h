#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

// Where one box of the board goes.
struct ConfigPositionTask {
  Vec3 pos{};
  // 0-based column.
  int col = 0;
  // 1-based row.
  int row = 1;
};

}  // namespace Tavoro
