#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/MedalConfig.h"
#include "data/MedalJson.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

class IPreferenceStore;

// The medal table (resource "MedalData") and the player's medal progress.
class MedalData {
 public:
  static constexpr const char* kPrefKey = "CurrentMedalExp";

  std::vector<MedalConfig> medalConfigs;

  // The progress, created on first access from "CurrentMedalExp" (default (0, 1)) and written
  // back there at once and on every change.
  ReactiveValue<MedalJson>& CurrentMedal();
  // Adds experience; at most one medal level per call, never beyond the last step.
  void PlusExpMedal(int exp);

  // Content maintenance: level i+1, five steps per metal, 20 experience, stars 1..5.
  std::vector<std::string> SetMedalConfigData();

  // None (logged) for text that is not a JSON object; bad steps are logged and skipped.
  static void Describe(TableFields<MedalData>& t);
  static std::shared_ptr<MedalData> Parse(std::string_view text, const std::string& what = "MedalData");
  JsonFields::Json ToJson() const;

 private:
  std::unique_ptr<ReactiveValue<MedalJson>> currentMedal;
  Subscription writeThrough;
};

}  // namespace Tavoro
