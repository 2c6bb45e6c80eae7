#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonFields.h"
#include "data/SpinReward.h"

namespace Tavoro {

// The lucky wheel's six sectors in wheel order (resource "SpinRewardData").
class SpinRewardData {
 public:
  static constexpr int kSectors = 6;
  std::vector<SpinReward> spinReward;

  // Sum of the sectors' chances (100 in a sound table).
  int TotalPercent() const;

  // None (logged) for text that is not a JSON object. A table that is not six sectors summing to
  // 100 is logged but kept.
  static void Describe(TableFields<SpinRewardData>& t);
  static std::shared_ptr<SpinRewardData> Parse(std::string_view text, const std::string& what = "SpinRewardData");
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
