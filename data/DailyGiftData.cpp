/*
 * Runs the daily gift calendar: whether a gift is due, which week and day come next, and what a
 * claim changes. Progress lives in the flags of weeks and days, while the date of the last claim
 * sits in the preference store, and the two are checked separately. A caller asks IsGiftDue, takes
 * the week from WeekOnShow, passes it to TodayGift and hands that day to Claim. The rest edits the
 * table and describes its records for reading and writing.
 */
#include "data/DailyGiftData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/ProfileStore.h"

namespace Tavoro {

bool DailyGiftData::IsGiftDue(bool claimedThisRun, int lastDay, int lastYear, int today, int year) {
  if (claimedThisRun) return false;
  // Both parts must hold to refuse a gift: after a claim on day 360 of one year, day 5 of the next
  // is due, because the year is smaller although the day is larger.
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
  // The second pass runs only after a reset, and then finds the first week again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (auto& week : weeksGift)
      if (!week.CompleteThisWeek().Value()) return &week;
    // Every week is done: the calendar starts over from the first day.
    for (auto& week : weeksGift) {
      // Week and day flags must be reset together: a reopened week whose days were still received
      // would leave TodayGift nothing to return.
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
      // Marks this day only and clears no mark set earlier on another day.
      day.CurrentDayRecieved().SetValue(true);
      return &day;
    }
  return nullptr;
}

// Changes flags only; the last-claim day and year that IsGiftDue reads are not written here.
void DailyGiftData::Claim(DailyGift& day, Week& week) {
  day.HasRecieve().SetValue(true);
  // The seventh day is told by dayID, not by position, so a week closes properly only while IDs
  // run 1, 2, 3 ... across full weeks.
  if (day.IsSeventhDay()) week.CompleteThisWeek().SetValue(true);
}

std::vector<std::string> DailyGiftData::SetIdForDailyGiftData() {
  std::vector<std::string> changes;
  int id = 0;
  for (auto& week : weeksGift)
    for (auto& day : week.dailyGifts) {
      // The count runs on across weeks, so the second week starts at 8. Renumbering also changes
      // the key under which a day's received flag is stored.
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
    // New days keep dayID 0, which shares one flag key and counts as a seventh day, until
    // SetIdForDailyGiftData numbers them.
    day.gifts.push_back(Gift(ItemType::COIN, 100));
    week.dailyGifts.push_back(std::move(day));
  }
  weeksGift.push_back(std::move(week));
}

void DailyGiftData::RemoveLastWeekData() {
  if (!weeksGift.empty()) weeksGift.pop_back();
}

void Gift::Describe(TableFields<Gift>& t) {
  t.Noun("a gift").Field("typeDailyGift", &Gift::typeDailyGift).Range(0, 2, OutOfRange::Clamp).Field("number", &Gift::number);
}

void DailyGift::Describe(TableFields<DailyGift>& t) {
  t.Noun("a day")
      .Field("dayID", &DailyGift::dayID)
      .Field("gifts", &DailyGift::gifts)
      // Only the first gift is paid, so a day without one would pay nothing.
      .Check([](DailyGift& day, const TableReflection::Place& at) {
        if (day.gifts.empty()) {
          at.Warn(fmt::format("{}: day {} has no gift; it gives 100 coins", at.What(), day.dayID));
          day.gifts.push_back(Gift(ItemType::COIN, 100));
        }
        return true;
      });
}

void Week::Describe(TableFields<Week>& t) {
  t.Noun("a week").Field("WeekID", &Week::WeekID).Field("dailyGifts", &Week::dailyGifts).Check([](Week& week, const TableReflection::Place& at) {
    // A week of the wrong length is only reported; its days are left as they are.
    if (week.dailyGifts.size() != 7) at.Warn(fmt::format("{}: week {} has {} days instead of 7", at.What(), week.WeekID, week.dailyGifts.size()));
    return true;
  });
}

void DailyGiftData::Describe(TableFields<DailyGiftData>& t) { t.Field("weeksGift", &DailyGiftData::weeksGift).Required(); }

std::shared_ptr<DailyGiftData> DailyGiftData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<DailyGiftData>();
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json DailyGiftData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
