/*
 * Describes the wheel table's fields once, and both reading and writing go through that
 * description. Reading also runs a check on the whole table, which reports an odd wheel without
 * refusing it.
 */
#include "data/SpinRewardData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace Tavoro {

int SpinRewardData::TotalPercent() const {
  int total = 0;
  for (const auto& s : spinReward) total += s.percent;
  return total;
}

// A chance of 130 is clamped to 100, and an itemType of 5 to 2.
void SpinReward::Describe(TableFields<SpinReward>& t) {
  t.Noun("a sector")
      .Field("percent", &SpinReward::percent)
      .Range(0, 100, OutOfRange::Clamp)
      .Field("amount", &SpinReward::amount)
      .Field("itemType", &SpinReward::itemType)
      .Range(0, 2, OutOfRange::Clamp);
}

void SpinRewardData::Describe(TableFields<SpinRewardData>& t) {
  // A wheel of another shape still turns; the author is told.
  t.Field("spinReward", &SpinRewardData::spinReward).Check([](SpinRewardData& data, const TableReflection::Place& at) {
    // Six sectors of 15 sum to 90 and are reported, as are five sectors of 20, although those do
    // reach 100.
    if (static_cast<int>(data.spinReward.size()) != kSectors || data.TotalPercent() != 100)
      at.Error(fmt::format("{}: {} sectors with chances summing to {} (expected 6 summing to 100)", at.What(), data.spinReward.size(),
                           data.TotalPercent()));
    return true;
  });
}

std::shared_ptr<SpinRewardData> SpinRewardData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<SpinRewardData>();
  // On any other outcome the object is dropped, however much of it was filled.
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json SpinRewardData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
