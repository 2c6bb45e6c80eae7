#pragma once

namespace Tavoro {

struct BombChangeIconMessage {
  bool hint = false;  // true: the booster shows the hint icon
};

}  // namespace Tavoro
