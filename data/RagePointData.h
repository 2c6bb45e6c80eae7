#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/RagePoint.h"
#include "data/RagePointConfig.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

// The rage-point table (resource "RagePointData") and the player's progress on it.
class RagePointData {
 public:
  static constexpr const char* kPrefKey = "RagePoint";
  // Points the gameplay screen adds for a level solved for the first time.
  static constexpr int kRagePointsPerWin = 10;

  // The progress, created on first access from "RagePoint" (default (0, 0)); every change logs
  // "RagePoint <p> - <i>" and is stored at once. Equal configurations are no change.
  ReactiveValue<RagePointConfig>& CurrentRagePointConfig();
  // The step in force (at indexRagePoint); a built-in 100-point step when the table is empty.
  const RagePoint& currentRagePoint();
  // Fill fraction p / rage (can exceed 1); a full bar rolls over to the next step (after the last:
  // the first), keeping the surplus. One roll-over per call.
  float PercentRage();

  const std::vector<RagePoint>& ragePointList() const { return ragePoints; }
  std::vector<RagePoint>& ragePointList() { return ragePoints; }

  // Content maintenance: rage 100, 110, 120, ...; reward 500 coins.
  std::vector<std::string> SetRagePoint();

  // None (logged) for text that is not a JSON object; steps of no points are logged and left out.
  static void Describe(TableFields<RagePointData>& t);
  static std::shared_ptr<RagePointData> Parse(std::string_view text, const std::string& what = "RagePointData");
  JsonFields::Json ToJson() const;

 private:
  // Index of the step in force; a stored index beyond the table starts over at the first step.
  std::size_t StepIndex();

  std::vector<RagePoint> ragePoints;
  std::unique_ptr<ReactiveValue<RagePointConfig>> currentRagePointConfig;
  Subscription writeThrough;
};

}  // namespace Tavoro
