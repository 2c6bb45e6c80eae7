#include "data/SpinRewardData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace Tavoro {

int SpinRewardData::TotalPercent() const {
  int total = 0;
  for (const auto& s : spinReward) total += s.percent;
  return total;
}

std::shared_ptr<SpinRewardData> SpinRewardData::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return nullptr;
  auto data = std::make_shared<SpinRewardData>();
  if (const auto* sectors = JsonFields::FindArray(*j, "spinReward", what)) {
    for (std::size_t i = 0; i < sectors->size(); ++i) {
      const auto& s = (*sectors)[i];
      if (!s.is_object()) {
        spdlog::warn("{}: spinReward[{}] is not a sector; skipped", what, i);
        continue;
      }
      SpinReward r;
      int type = 0;
      JsonFields::ReadInt(s, "percent", r.percent, what);
      JsonFields::ReadInt(s, "amount", r.amount, what);
      if (JsonFields::ReadInt(s, "itemType", type, what)) r.itemType = static_cast<ItemType>(std::clamp(type, 0, 2));
      r.percent = std::clamp(r.percent, 0, 100);
      data->spinReward.push_back(r);
    }
  }
  if (static_cast<int>(data->spinReward.size()) != kSectors || data->TotalPercent() != 100)
    spdlog::error("{}: {} sectors with chances summing to {} (expected 6 summing to 100)", what, data->spinReward.size(), data->TotalPercent());
  return data;
}

JsonFields::Json SpinRewardData::ToJson() const {
  JsonFields::Json j;
  j["spinReward"] = JsonFields::Json::array();
  for (const auto& s : spinReward) {
    JsonFields::Json sj;
    sj["percent"] = s.percent;
    sj["amount"] = s.amount;
    sj["itemType"] = static_cast<int>(s.itemType);
    j["spinReward"].push_back(std::move(sj));
  }
  return j;
}

}  // namespace Tavoro
