#pragma once

#include "engine/core/TableReflection.h"
#include "messages/ItemType.h"

namespace Tavoro {

// One step of the rage-point bar: the points that fill it and what a full bar pays.
struct RagePoint {
  int rage = 0;
  int reward = 0;
  ItemType itemType = ItemType::COIN;

  static void Describe(TableFields<RagePoint>& t);
};

}  // namespace Tavoro
