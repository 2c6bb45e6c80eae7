#include "data/DailyGiftData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/ProfileStore.h"

namespace Tavoro {

bool DailyGiftData::IsGiftDue(bool claimedThisRun, int lastDay, int lastYear, int today, int year) {
  if (claimedThisRun) return false;
  return !(lastDay >= today && lastYear >= year);
}

bool DailyGiftData::IsGiftDue(bool claimedThisRun) {
  auto store = ProfileStore();
  auto& clock = ProfileClock();
  return IsGiftDue(claimedThisRun, store->GetInt(kLastDayKey, 0), store->GetInt(kLastYearKey, 0), clock.DayOfYear(), clock.Year());
}

Week* DailyGiftData::WeekOnShow() {
  if (weeksGift.empty()) {
    spdlog::error("DailyGiftData has no week");
    return nullptr;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (auto& week : weeksGift)
      if (!week.CompleteThisWeek().Value()) return &week;
    // Every week is done: the calendar starts over from the first day.
    for (auto& week : weeksGift) {
      week.CompleteThisWeek().SetValue(false);
      for (auto& day : week.dailyGifts) day.HasRecieve().SetValue(false);
    }
    auto store = ProfileStore();
    store->SetInt(kLastDayKey, 0);
    store->SetInt(kLastYearKey, 0);
  }
  return nullptr;
}

DailyGift* DailyGiftData::TodayGift(Week& week) {
  for (auto& day : week.dailyGifts)
    if (!day.HasRecieve().Value()) {
      day.CurrentDayRecieved().SetValue(true);
      return &day;
    }
  return nullptr;
}

void DailyGiftData::Claim(DailyGift& day, Week& week) {
  day.HasRecieve().SetValue(true);
  if (day.IsSeventhDay()) week.CompleteThisWeek().SetValue(true);
}

std::vector<std::string> DailyGiftData::SetIdForDailyGiftData() {
  std::vector<std::string> changes;
  int id = 0;
  for (auto& week : weeksGift)
    for (auto& day : week.dailyGifts) {
      ++id;
      if (day.dayID != id) changes.push_back("day " + std::to_string(day.dayID) + " renumbered " + std::to_string(id));
      day.dayID = id;
    }
  return changes;
}

void DailyGiftData::CreateNewWeekData() {
  Week week;
  for (int i = 0; i < 7; ++i) {
    DailyGift day;
    day.gifts.push_back(Gift(ItemType::COIN, 100));
    week.dailyGifts.push_back(std::move(day));
  }
  weeksGift.push_back(std::move(week));
}

void DailyGiftData::RemoveLastWeekData() {
  if (!weeksGift.empty()) weeksGift.pop_back();
}

std::shared_ptr<DailyGiftData> DailyGiftData::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return nullptr;
  auto data = std::make_shared<DailyGiftData>();
  const auto* weeks = JsonFields::FindArray(*j, "weeksGift", what);
  if (!weeks) {
    spdlog::error("{}: no \"weeksGift\" list", what);
    return data;
  }
  for (std::size_t w = 0; w < weeks->size(); ++w) {
    const auto& wj = (*weeks)[w];
    if (!wj.is_object()) {
      spdlog::warn("{}: weeksGift[{}] is not a week; skipped", what, w);
      continue;
    }
    Week week;
    JsonFields::ReadInt(wj, "WeekID", week.WeekID, what);
    if (const auto* days = JsonFields::FindArray(wj, "dailyGifts", what)) {
      for (std::size_t d = 0; d < days->size(); ++d) {
        const auto& dj = (*days)[d];
        if (!dj.is_object()) {
          spdlog::warn("{}: weeksGift[{}].dailyGifts[{}] is not a day; skipped", what, w, d);
          continue;
        }
        DailyGift day;
        JsonFields::ReadInt(dj, "dayID", day.dayID, what);
        if (const auto* gifts = JsonFields::FindArray(dj, "gifts", what)) {
          for (const auto& gj : *gifts) {
            if (!gj.is_object()) continue;
            int type = 0, number = 100;
            JsonFields::ReadInt(gj, "typeDailyGift", type, what);
            JsonFields::ReadInt(gj, "number", number, what);
            day.gifts.push_back(Gift(static_cast<ItemType>(std::clamp(type, 0, 2)), number));
          }
        }
        // Only the first gift is paid, so a day without one would pay nothing.
        if (day.gifts.empty()) {
          spdlog::warn("{}: day {} has no gift; it gives 100 coins", what, day.dayID);
          day.gifts.push_back(Gift(ItemType::COIN, 100));
        }
        week.dailyGifts.push_back(std::move(day));
      }
    }
    if (week.dailyGifts.size() != 7) spdlog::warn("{}: week {} has {} days instead of 7", what, week.WeekID, week.dailyGifts.size());
    data->weeksGift.push_back(std::move(week));
  }
  return data;
}

JsonFields::Json DailyGiftData::ToJson() const {
  JsonFields::Json j;
  j["weeksGift"] = JsonFields::Json::array();
  for (const auto& week : weeksGift) {
    JsonFields::Json wj;
    wj["WeekID"] = week.WeekID;
    wj["dailyGifts"] = JsonFields::Json::array();
    for (const auto& day : week.dailyGifts) {
      JsonFields::Json dj;
      dj["dayID"] = day.dayID;
      dj["gifts"] = JsonFields::Json::array();
      for (const auto& g : day.gifts) {
        JsonFields::Json gj;
        gj["typeDailyGift"] = static_cast<int>(g.TypeDailyGift());
        gj["number"] = g.Number();
        dj["gifts"].push_back(std::move(gj));
      }
      wj["dailyGifts"].push_back(std::move(dj));
    }
    j["weeksGift"].push_back(std::move(wj));
  }
  return j;
}

}  // namespace Tavoro
