#include "data/CurrentDayPlaygame.h"

namespace Tavoro {

CurrentDayPlaygame CurrentDayPlaygame::NextPlayDay(CurrentDayPlaygame r, int today, int year) {
  if (r.lastDay >= today && r.lastYear >= year) return r;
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

JsonFields::Json CurrentDayPlaygame::ToJson() const {
  JsonFields::Json j;
  j["lastDay"] = lastDay;
  j["lastYear"] = lastYear;
  j["currentDay"] = currentDay;
  return j;
}

CurrentDayPlaygame CurrentDayPlaygame::FromJson(const JsonFields::Json& j) {
  CurrentDayPlaygame r;
  JsonFields::ReadInt(j, "lastDay", r.lastDay, "currentDay");
  JsonFields::ReadInt(j, "lastYear", r.lastYear, "currentDay");
  JsonFields::ReadInt(j, "currentDay", r.currentDay, "currentDay");
  return r;
}

}  // namespace Tavoro
