#pragma once

#include "data/MedalType.h"

namespace Tavoro {

// One medal step.
struct MedalConfig {
  int level = 0;
  MedalType medalType = MedalType::BRONZE;
  int expMedal = 0;
  int numberStar = 0;
};

}  // namespace Tavoro
