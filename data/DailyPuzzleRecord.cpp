#include "data/DailyPuzzleRecord.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/TableReflection.h"
#include "engine/storage/IPreferenceStore.h"

namespace Tavoro {

namespace {

// Solved days older than the year before the newest one are dropped: the calendar shows the
// current month, and the list must not grow for ever.
constexpr int kKeptYears = 2;

}  // namespace

std::vector<int> DailyPuzzleRecord::ReadSolved() {
  const std::string text = store.GetString(kSolvedDays, "");
  std::vector<int> days;
  if (text.empty()) return days;
  // Read by the stored records' own rules: a damaged list is one line and counts as none.
  if (TableReflection::DecodeText(text, days, kSolvedDays, TableReflection::Unreadable::Quiet) != TableReflection::ReadOutcome::Read) {
    spdlog::error("DailyPuzzleRecord: \"{}\" is no list of dates; starting from none", kSolvedDays);
    return {};
  }
  std::erase_if(days, [](int key) { return !CalendarDate::FromKey(key).Valid(); });
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

bool DailyPuzzleRecord::IsSolved(const CalendarDate& date) {
  const auto days = ReadSolved();
  return std::binary_search(days.begin(), days.end(), date.Key());
}

std::vector<int> DailyPuzzleRecord::SolvedDaysOf(int year, int month) {
  std::vector<int> out;
  for (int key : ReadSolved()) {
    const auto d = CalendarDate::FromKey(key);
    if (d.year == year && d.month == month) out.push_back(d.day);
  }
  return out;
}

int DailyPuzzleRecord::StreakOn(const CalendarDate& today) {
  const auto last = CalendarDate::FromKey(store.GetInt(kLastSolved, 0));
  if (!last.Valid()) return 0;
  const long gap = DailyCalendar::DaysSinceEpoch(today) - DailyCalendar::DaysSinceEpoch(last);
  // A last solve after today (the clock set back) still counts as alive.
  return gap <= 1 ? std::max(0, store.GetInt(kStreak, 0)) : 0;
}

int DailyPuzzleRecord::BestStreak() { return std::max(0, store.GetInt(kBestStreak, 0)); }

DailyPuzzleRecord::Solve DailyPuzzleRecord::MarkSolved(const CalendarDate& date) {
  Solve result;
  auto days = ReadSolved();
  if (!date.Valid() || std::binary_search(days.begin(), days.end(), date.Key())) {
    result.streak = StreakOn(date);
    return result;
  }
  result.first = true;
  days.insert(std::upper_bound(days.begin(), days.end(), date.Key()), date.Key());
  const int oldest = (CalendarDate::FromKey(days.back()).year - (kKeptYears - 1)) * 10000;
  days.erase(days.begin(), std::lower_bound(days.begin(), days.end(), oldest));
  store.SetString(kSolvedDays, TableReflection::Encode(days).dump());

  const auto last = CalendarDate::FromKey(store.GetInt(kLastSolved, 0));
  int streak = std::max(0, store.GetInt(kStreak, 0));
  if (!last.Valid() || date > last) {
    const long gap = last.Valid() ? DailyCalendar::DaysSinceEpoch(date) - DailyCalendar::DaysSinceEpoch(last) : 0;
    streak = gap == 1 ? streak + 1 : 1;
    store.SetInt(kStreak, streak);
    store.SetInt(kLastSolved, date.Key());
    if (streak > BestStreak()) store.SetInt(kBestStreak, streak);
  }
  result.streak = StreakOn(date);
  return result;
}

}  // namespace Tavoro
