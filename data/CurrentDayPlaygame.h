#pragma once

#include "data/JsonFields.h"

namespace Tavoro {

// The play-day record, stored as {"lastDay": d, "lastYear": y, "currentDay": n} under "currentDay".
struct CurrentDayPlaygame {
  int lastDay = 0;
  int lastYear = 0;
  int currentDay = 0;

  bool operator==(const CurrentDayPlaygame&) const = default;

  // The record after a start on `today` (day of the year) of `year`: unchanged on a second start
  // the same day (or a clock set back), 1 on the first day ever, otherwise advanced by the days
  // since the last counted start (across a year end by today's day number).
  static CurrentDayPlaygame NextPlayDay(CurrentDayPlaygame record, int today, int year);

  static void Describe(TableFields<CurrentDayPlaygame>& t);
  JsonFields::Json ToJson() const;
  static CurrentDayPlaygame FromJson(const JsonFields::Json& j);
};

}  // namespace Tavoro
