#pragma once

#include "engine/core/TableReflection.h"
#include "messages/ItemType.h"

namespace Tavoro {

// One sector of the lucky wheel.
struct SpinReward {
  int percent = 0;
  int amount = 0;
  ItemType itemType = ItemType::COIN;

  static void Describe(TableFields<SpinReward>& t);
};

}  // namespace Tavoro
