/*
 * Does the date arithmetic behind the daily puzzle's calendar. Shifting a date and finding its
 * weekday both go through one running day number, so month ends and leap years are handled only in
 * the two conversions to and from it. The month page builds on the weekday of day 1. Nothing here
 * keeps state, and the clock is read only to find today.
 */
#include "data/DailyCalendar.h"

#include <algorithm>
#include <cstdio>

#include "engine/time/Clock.h"

namespace Tavoro {

CalendarDate CalendarDate::FromKey(int key) {
  CalendarDate d;
  // Splits the decimal digits: 20261225 gives 2026, then 202612 % 100 = 12, then 25. The parts are
  // not checked here, so callers test Valid() first.
  d.year = key / 10000;
  d.month = key / 100 % 100;
  d.day = key % 100;
  return d;
}

bool CalendarDate::Valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DailyCalendar::DaysInMonth(year, month);
}

std::string CalendarDate::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

namespace DailyCalendar {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DayOfYear(const CalendarDate& date) {
  int n = date.day;
  for (int m = 1; m < date.month; ++m) n += DaysInMonth(date.year, m);
  return n;
}

CalendarDate FromDayOfYear(int year, int dayOfYear) {
  // The clamp also ends the loop below: day 366 of a common year would run past December, where
  // DaysInMonth gives 0 and left stops shrinking.
  int left = std::clamp(dayOfYear, 1, IsLeapYear(year) ? 366 : 365);
  int month = 1;
  while (left > DaysInMonth(year, month)) left -= DaysInMonth(year, month++);
  return {year, month, left};
}

// Days from the civil date and back, counted in 400-year eras (the Gregorian cycle repeats exactly
// every 146097 days), with March first so that the leap day ends each year.
long DaysSinceEpoch(const CalendarDate& date) {
  // January and February count as the last months of the year before.
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  // Integer division rounds toward zero, so negative years are shifted to round down: y = -1 gives
  // era -1 and yoe 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (date.month + 9) % 12;
  // The fraction gives the days before a month counted from March: April (mp 1) gives 155 / 5 =
  // 31, May 308 / 5 = 61.
  const long doy = (153 * mp + 2) / 5 + date.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant makes 1970-01-01 day 0: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

CalendarDate FromDaysSinceEpoch(long days) {
  const long z = days + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days before dividing, so that a leap day stays in its own year: doe 1460
  // gives 1459 / 365 = 3, not 4.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverse of the month fraction: doy 30 gives 152 / 153 = 0 (March), doy 31 gives 157 / 153 = 1
  // (April).
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

CalendarDate AddDays(const CalendarDate& date, long days) { return FromDaysSinceEpoch(DaysSinceEpoch(date) + days); }

int Weekday(const CalendarDate& date) {
  // 1970-01-01 was a Thursday (column 3).
  const long d = DaysSinceEpoch(date) + 3;
  // The remainder of a negative number is negative, hence the second step: 1969-12-28 has d = -1,
  // which becomes 6, Sunday.
  return static_cast<int>(((d % 7) + 7) % 7);
}

const char* MonthName(int month) {
  static constexpr const char* kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

CalendarDate Today(const LocalClock& clock) { return FromDayOfYear(clock.Year(), clock.DayOfYear()); }

MonthPage PageOf(int year, int month) {
  MonthPage page;
  page.year = year;
  page.month = std::clamp(month, 1, 12);
  page.days = DaysInMonth(year, page.month);
  page.firstColumn = Weekday({year, page.month, 1});
  // Adding 6 rounds up to whole weeks: 31 days from column 6 give 43 / 7 = 6 rows, 28 days from
  // column 0 give 34 / 7 = 4.
  page.rows = (page.firstColumn + page.days + 6) / 7;
  return page;
}

}  // namespace DailyCalendar

}  // namespace Tavoro
