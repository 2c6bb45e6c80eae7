#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonFields.h"
#include "data/Week.h"

namespace Tavoro {

class IPreferenceStore;

// The daily gift calendar (resource "DailyGiftData") and its rules of days and weeks.
class DailyGiftData {
 public:
  static constexpr const char* kLastDayKey = "LastDayRecieveGift";
  static constexpr const char* kLastYearKey = "LastYearRecieveGift";

  std::vector<Week> weeksGift;

  // A gift is due unless one was claimed earlier in this run, or the last claim's day of the
  // year is at least today's and its year at least this year.
  static bool IsGiftDue(bool claimedThisRun, int lastDay, int lastYear, int today, int year);
  // The same with the stored last claim and the profile's clock.
  static bool IsGiftDue(bool claimedThisRun);

  // The first week not complete. When every week is complete the calendar starts over (all week
  // and day flags false, both last-claim keys 0) and the search repeats. Nullptr for an empty table.
  Week* WeekOnShow();
  // The first day of week not yet received, marked as today's (CurrentDayRecieved true); nullptr
  // when every day of the week is received.
  static DailyGift* TodayGift(Week& week);
  // Marks the day received; the seventh day also completes its week.
  static void Claim(DailyGift& day, Week& week);

  // Content maintenance.
  std::vector<std::string> SetIdForDailyGiftData();
  void ClearAllAndCreateNewData() { weeksGift.clear(); }
  void CreateNewWeekData();
  void RemoveLastWeekData();

  // None (logged) for text that is not a JSON object; malformed weeks, days and gifts are logged and skipped.
  static void Describe(TableFields<DailyGiftData>& t);
  static std::shared_ptr<DailyGiftData> Parse(std::string_view text, const std::string& what = "DailyGiftData");
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
