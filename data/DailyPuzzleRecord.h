#pragma once

#include <vector>

#include "data/DailyCalendar.h"

namespace Tavoro {

class IPreferenceStore;

// The player's daily puzzles: which dates are solved, the streak of consecutive days solved and
// the best one, all in the preference store. A streak grows by one when the day after the last
// solved day is solved and starts again at 1 after a missed day; as seen from today it is still
// alive while the last solved day is today or yesterday, and 0 once a day has passed unsolved.
class DailyPuzzleRecord {
 public:
  // Preference keys.
  static constexpr const char* kSolvedDays = "DailyPuzzleSolvedDays";  // JSON list of dates as 20261225
  static constexpr const char* kStreak = "DailyPuzzleStreak";
  static constexpr const char* kBestStreak = "DailyPuzzleBestStreak";
  static constexpr const char* kLastSolved = "DailyPuzzleLastSolved";  // date as 20261225, 0 for none

  explicit DailyPuzzleRecord(IPreferenceStore& store) : store(store) {}

  bool IsSolved(const CalendarDate& date);
  // The solved days (1 to 31) of one month, ascending.
  std::vector<int> SolvedDaysOf(int year, int month);
  // The streak as it stands on `today`.
  int StreakOn(const CalendarDate& today);
  int BestStreak();

  struct Solve {
    bool first = false;  // the date was not solved before: its reward is due
    int streak = 0;      // the streak after this solve
  };
  // Marks the date solved and moves the streak. Solving a date a second time changes nothing. A
  // date before the last solved day (the clock set back) is marked without moving the streak.
  Solve MarkSolved(const CalendarDate& date);

 private:
  std::vector<int> ReadSolved();
  IPreferenceStore& store;
};

}  // namespace Tavoro
