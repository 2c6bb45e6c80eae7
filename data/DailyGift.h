#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Gift.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

// One day of the daily gift calendar.
class DailyGift {
 public:
  int dayID = 0;
  std::vector<Gift> gifts;

  // "DayGift" + dayID: received flag, created on first access and written through at once.
  ReactiveValue<bool>& HasRecieve();
  // True for the day that is today's gift; never stored.
  ReactiveValue<bool>& CurrentDayRecieved();

  // The preference key of the received flag.
  std::string HasRecieveKey() const { return "DayGift" + std::to_string(dayID); }
  // dayID mod 7: 1 to 6 for ordinary days, 0 for the seventh day (the analytics number too).
  int Label() const { return dayID % 7; }
  bool IsSeventhDay() const { return dayID % 7 == 0; }

  static void Describe(TableFields<DailyGift>& t);

 private:
  std::shared_ptr<ReactiveValue<bool>> hasRecieve;
  std::shared_ptr<ReactiveValue<bool>> currentDayRecieved;
  std::shared_ptr<Subscription> writeThrough;
};

}  // namespace Tavoro
