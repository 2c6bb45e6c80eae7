/*
 * Describes one row of the medal table, which MedalData::PlusExpMedal finds by position, not by
 * its level field.
 */
#pragma once

#include "data/MedalType.h"
#include "engine/core/TableReflection.h"

namespace Tavoro {

// One medal step.
struct MedalConfig {
  int level = 0;
  MedalType medalType = MedalType::BRONZE;
  int expMedal = 0;
  int numberStar = 0;

  static void Describe(TableFields<MedalConfig>& t);
};

}  // namespace Tavoro
