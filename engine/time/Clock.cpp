/*
 * Calendar time with an optional pinned date: Now swaps the set date into the current local time,
 * and the day and year are derived from its result.
 */
#include "engine/time/Clock.h"

namespace Tavoro {

LocalClock& LocalClock::Default() {
  static LocalClock clock;
  return clock;
}

void LocalClock::SetDate(int year, int month, int day) {
  fixed_ = true;
  year_ = year;
  month_ = month;
  day_ = day;
}

std::time_t LocalClock::Now() const {
  std::time_t now = std::time(nullptr);
  if (!fixed_) return now;
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_year = year_ - 1900;
  local.tm_mon = month_ - 1;
  local.tm_mday = day_;
  // Lets mktime work out daylight saving for the pinned date, which may differ from today's.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

int LocalClock::DayOfYear() const {
  std::time_t t = Now();
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_yday + 1;
}

int LocalClock::Year() const {
  std::time_t t = Now();
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_year + 1900;
}

}  // namespace Tavoro
