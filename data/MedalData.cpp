/*
 * Keeps the medal table and moves the player's progress along it. The progress sits in a reactive
 * value, loaded from the profile store on first use, and a subscription saves what is set there.
 * PlusExpMedal therefore works on a copy and sets it once, after level and experience agree.
 */
#include "data/MedalData.h"

#include <algorithm>
#include <climits>

#include <spdlog/spdlog.h>

#include "data/ProfileStore.h"
#include "data/StoredRecord.h"

namespace Tavoro {

ReactiveValue<MedalJson>& MedalData::CurrentMedal() {
  // The store is read only once; a record changed there later is not picked up by this object.
  if (currentMedal) return *currentMedal;
  auto store = ProfileStore();
  MedalJson initial;
  if (auto stored = ReadStoredRecord(*store, kPrefKey)) initial = MedalJson::FromJson(*stored);
  currentMedal = std::make_unique<ReactiveValue<MedalJson>>(initial);
  writeThrough = currentMedal->Subscribe([store](const MedalJson& m) { WriteStoredRecord(*store, kPrefKey, m.ToJson()); });
  return *currentMedal;
}

void MedalData::PlusExpMedal(int exp) {
  MedalJson next = CurrentMedal().Value();
  // Summed in 64 bits and then clamped, because adding to an int near INT_MAX would overflow.
  const long long sum = static_cast<long long>(next.expMedal) + exp;
  next.expMedal = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  // On the last step neither branch below runs, so experience adds up without a warning. An empty
  // table has no valid level and ends in the warning.
  const int steps = static_cast<int>(medalConfigs.size());
  // The medal level indexes the table directly, so level L is measured against step L.
  if (next.level >= 0 && next.level < steps - 1) {
    const MedalConfig& step = medalConfigs[static_cast<std::size_t>(next.level)];
    // With a step of 20, level 1 holding 15 and gaining 30 has 45: it becomes level 2 with 25
    // left. That rest is measured against the next step only on the next call.
    if (next.expMedal >= step.expMedal) {
      next.level += 1;
      next.expMedal -= step.expMedal;
    }
  } else if (next.level < 0 || next.level >= steps) {
    spdlog::warn("Medal level {} is outside the medal table of {} steps; experience only accumulates", next.level, steps);
  }
  CurrentMedal().SetValue(next);
}

std::vector<std::string> MedalData::SetMedalConfigData() {
  std::vector<std::string> changes;
  for (std::size_t i = 0; i < medalConfigs.size(); ++i) {
    MedalConfig c;
    c.level = static_cast<int>(i) + 1;
    // Integer division groups the steps: indexes 0 to 4 give BRONZE, and index 7 gives 7 / 5 = 1,
    // SILVER.
    c.medalType = static_cast<MedalType>(static_cast<int>(i) / 5);
    c.expMedal = 20;
    // Index 4 gives 5 % 5 = 0, which is turned into 5 stars; index 5 starts again at 1.
    c.numberStar = (static_cast<int>(i) + 1) % 5 == 0 ? 5 : (static_cast<int>(i) + 1) % 5;
    auto& old = medalConfigs[i];
    // Only rows that differ are reported, so a second run returns an empty list.
    if (old.level != c.level || old.medalType != c.medalType || old.expMedal != c.expMedal || old.numberStar != c.numberStar)
      changes.push_back("medal step " + std::to_string(i) + ": level " + std::to_string(c.level) + ", type " +
                        std::to_string(static_cast<int>(c.medalType)) + ", exp " + std::to_string(c.expMedal) + ", stars " +
                        std::to_string(c.numberStar));
    old = c;
  }
  return changes;
}

void MedalConfig::Describe(TableFields<MedalConfig>& t) {
  t.Noun("a medal step")
      .Field("level", &MedalConfig::level)
      .Field("medalType", &MedalConfig::medalType)
      .Range(0, 3)
      .Field("expMedal", &MedalConfig::expMedal)
      .Field("numberStar", &MedalConfig::numberStar);
}

void MedalData::Describe(TableFields<MedalData>& t) { t.Field("medalConfigs", &MedalData::medalConfigs).Required(); }

std::shared_ptr<MedalData> MedalData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<MedalData>();
  // Any outcome but Read gives null, so a caller must check before using the table.
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json MedalData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
