/*
 * Counts the player's days from the day and year of the last counted start, and loads and saves
 * that record.
 */
#include "data/CurrentDayPlaygame.h"

namespace Tavoro {

CurrentDayPlaygame CurrentDayPlaygame::NextPlayDay(CurrentDayPlaygame r, int today, int year) {
  if (r.lastDay >= today && r.lastYear >= year) return r;
  // With day 10 stored and a count of 3, a start on day 14 gives 3 + 14 - 10 = 7; day 5 of the
  // next year adds 5.
  if (r.currentDay <= 0)
    r.currentDay = 1;
  else if (r.lastYear >= year)
    r.currentDay += today - r.lastDay;
  else
    r.currentDay += today;
  r.lastDay = today;
  r.lastYear = year;
  return r;
}

void CurrentDayPlaygame::Describe(TableFields<CurrentDayPlaygame>& t) {
  t.Field("lastDay", &CurrentDayPlaygame::lastDay).Field("lastYear", &CurrentDayPlaygame::lastYear).Field("currentDay", &CurrentDayPlaygame::currentDay);
}

JsonFields::Json CurrentDayPlaygame::ToJson() const { return TableReflection::Encode(*this); }

CurrentDayPlaygame CurrentDayPlaygame::FromJson(const JsonFields::Json& j) {
  CurrentDayPlaygame r;
  TableReflection::DecodeJson(j, r, "currentDay");
  return r;
}

}  // namespace Tavoro
