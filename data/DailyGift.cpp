/*
 * Creates a gift day's two flags on first access and then returns the same objects; today's mark
 * starts false in each run.
 */
#include "data/DailyGift.h"

#include "data/StoredFlag.h"

namespace Tavoro {

ReactiveValue<bool>& DailyGift::HasRecieve() {
  if (!hasRecieve) hasRecieve = MakeStoredFlag(HasRecieveKey(), writeThrough);
  return *hasRecieve;
}

ReactiveValue<bool>& DailyGift::CurrentDayRecieved() {
  if (!currentDayRecieved) currentDayRecieved = std::make_shared<ReactiveValue<bool>>(false);
  return *currentDayRecieved;
}

}  // namespace Tavoro
