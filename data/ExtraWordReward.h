#pragma once

#include "engine/core/TableReflection.h"

namespace Tavoro {

// One extra-word reward tier: the words it needs and the coins it pays.
struct ExtraWordReward {
  int numberGoldReward = 0;
  int numberWord = 0;

  static void Describe(TableFields<ExtraWordReward>& t);
};

}  // namespace Tavoro
