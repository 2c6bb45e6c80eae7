#pragma once

#include <compare>
#include <string>

namespace Tavoro {

class LocalClock;

// A day of the proleptic Gregorian calendar.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length

  auto operator<=>(const CalendarDate&) const = default;
  // The date as one sortable number, 20261225 for 2026-12-25 (how solved days are stored).
  int Key() const { return year * 10000 + month * 100 + day; }
  // The date of a key; none valid (Valid() false) for a number that is no date.
  static CalendarDate FromKey(int key);
  bool Valid() const;
  // "2026-12-25".
  std::string Text() const;
};

// Date arithmetic for the daily puzzle's calendar: plain integer rules, the same everywhere.
namespace DailyCalendar {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 to 365 (366 in a leap year).
int DayOfYear(const CalendarDate& date);
// The date of day dayOfYear of year (dayOfYear clamped to the year).
CalendarDate FromDayOfYear(int year, int dayOfYear);
// Days since 1970-01-01 (negative before).
long DaysSinceEpoch(const CalendarDate& date);
CalendarDate FromDaysSinceEpoch(long days);
CalendarDate AddDays(const CalendarDate& date, long days);
// 0 for Monday to 6 for Sunday: the calendar's weeks start on Monday.
int Weekday(const CalendarDate& date);
// "December".
const char* MonthName(int month);
// Today on the game's local clock (`--date` fixes it).
CalendarDate Today(const LocalClock& clock);

// The page of one month as the calendar lays it out: seven columns, Monday first.
struct MonthPage {
  int year = 0;
  int month = 0;
  int days = 0;         // days in the month
  int firstColumn = 0;  // the column of day 1 (its weekday)
  int rows = 0;         // weeks the month touches (4 to 6)
  // Row and column of a day of the month (1 to days).
  int RowOf(int day) const { return (firstColumn + day - 1) / 7; }
  int ColumnOf(int day) const { return (firstColumn + day - 1) % 7; }
};
MonthPage PageOf(int year, int month);

}  // namespace DailyCalendar

}  // namespace Tavoro
