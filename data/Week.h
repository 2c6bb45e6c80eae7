#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DailyGift.h"
#include "engine/core/TableReflection.h"

namespace Tavoro {

// One week of the daily gift calendar: seven days.
class Week {
 public:
  int WeekID = 0;
  std::vector<DailyGift> dailyGifts;

  // "completeThisWeek" + WeekID: the seventh day has been claimed; written through at once.
  ReactiveValue<bool>& CompleteThisWeek();
  std::string CompleteThisWeekKey() const { return "completeThisWeek" + std::to_string(WeekID); }

  static void Describe(TableFields<Week>& t);

 private:
  std::shared_ptr<ReactiveValue<bool>> completeThisWeek;
  std::shared_ptr<Subscription> writeThrough;
};

}  // namespace Tavoro
