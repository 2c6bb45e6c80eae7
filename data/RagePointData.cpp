/*
 * Combines the table of rage-bar steps with the player's progress along it. CurrentRagePointConfig
 * loads the progress on first use and attaches the writer, so a roll-over in PercentRage is saved
 * merely by setting the value. StepIndex maps the stored index onto the table, and Parse fills
 * that table from JSON, dropping steps that fail their check.
 */
#include "data/RagePointData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/ProfileStore.h"
#include "data/StoredRecord.h"

namespace Tavoro {

namespace {
const RagePoint kFallbackStep{100, 500, ItemType::COIN};
}

ReactiveValue<RagePointConfig>& RagePointData::CurrentRagePointConfig() {
  if (currentRagePointConfig) return *currentRagePointConfig;
  auto store = ProfileStore();
  RagePointConfig initial;
  if (auto stored = ReadStoredRecord(*store, kPrefKey)) initial = RagePointConfig::FromJson(*stored);
  currentRagePointConfig = std::make_unique<ReactiveValue<RagePointConfig>>(
      initial, [](const RagePointConfig& a, const RagePointConfig& b) { return RagePointConfigComparer{}.Equals(a, b); });
  // The handler shares ownership of the store, so its writes keep going to this one for as long as
  // the subscription lasts.
  writeThrough = currentRagePointConfig->Subscribe([store](const RagePointConfig& c) {
    spdlog::info("RagePoint {} - {}", c.currentRagePoint, c.indexRagePoint);
    WriteStoredRecord(*store, kPrefKey, c.ToJson());
  });
  return *currentRagePointConfig;
}

std::size_t RagePointData::StepIndex() {
  const int i = CurrentRagePointConfig().Value().indexRagePoint;
  // A saved index may not fit the table: 7 with 5 steps gives 0. An empty table also gives 0,
  // without a warning, so callers test for empty before indexing.
  if (i < 0 || static_cast<std::size_t>(i) >= ragePoints.size()) {
    if (!ragePoints.empty()) spdlog::warn("Rage step {} is outside the table of {} steps; the first step is used", i, ragePoints.size());
    return 0;
  }
  return static_cast<std::size_t>(i);
}

const RagePoint& RagePointData::currentRagePoint() {
  if (ragePoints.empty()) {
    spdlog::error("RagePointData has no step; a 100-point step is used");
    // Called for its side effect: the progress and its writer come into being even without a
    // table.
    CurrentRagePointConfig();
    return kFallbackStep;
  }
  return ragePoints[StepIndex()];
}

float RagePointData::PercentRage() {
  const RagePointConfig config = CurrentRagePointConfig().Value();
  const std::size_t i = ragePoints.empty() ? 0 : StepIndex();
  const RagePoint& step = currentRagePoint();
  // The check in RagePoint::Describe keeps parsed steps above 0 points, which this division relies
  // on.
  const float fraction = static_cast<float>(config.currentRagePoint) / static_cast<float>(step.rage);
  if (fraction >= 1.0f) {
    const std::size_t next = (ragePoints.empty() || i + 1 >= ragePoints.size()) ? 0 : i + 1;
    // With 105 points on a first step of 100, this stores (5, 1) and the call still returns 1.05,
    // the fraction before the roll-over. With 230 points it stores (130, 1), and the next call
    // rolls over again if that step needs 110.
    CurrentRagePointConfig().SetValue({config.currentRagePoint - step.rage, static_cast<int>(next)});
  }
  return fraction;
}

std::vector<std::string> RagePointData::SetRagePoint() {
  std::vector<std::string> changes;
  for (std::size_t i = 0; i < ragePoints.size(); ++i) {
    // The number of steps stays as it is and only their contents change: index 3 gets 130 points.
    // Steps that already match are not reported.
    RagePoint p{100 + 10 * static_cast<int>(i), 500, ItemType::COIN};
    auto& old = ragePoints[i];
    if (old.rage != p.rage || old.reward != p.reward || old.itemType != p.itemType)
      changes.push_back("rage step " + std::to_string(i) + ": rage " + std::to_string(p.rage) + ", reward " + std::to_string(p.reward) + " coins");
    old = p;
  }
  return changes;
}

void RagePoint::Describe(TableFields<RagePoint>& t) {
  t.Noun("a step")
      .Field("rage", &RagePoint::rage)
      .Field("reward", &RagePoint::reward)
      .Field("itemType", &RagePoint::itemType)
      .Range(0, 2, OutOfRange::Clamp)
      // A step of no points would be full forever and divide by zero.
      .Check([](RagePoint& p, const TableReflection::Place& at) {
        if (p.rage > 0) return true;
        at.Error(fmt::format("{}: {} needs more than 0 points (has {}); left out", at.What(), at.Path(), p.rage));
        return false;
      });
}

void RagePointData::Describe(TableFields<RagePointData>& t) { t.Field("ragePoints", &RagePointData::ragePoints).Required(); }

std::shared_ptr<RagePointData> RagePointData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<RagePointData>();
  // A failed read gives null, not an empty table.
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json RagePointData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
