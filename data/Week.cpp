/*
 * Creates the week's stored flag on first use, so WeekID must be set before then.
 */
#include "data/Week.h"

#include "data/StoredFlag.h"

namespace Tavoro {

ReactiveValue<bool>& Week::CompleteThisWeek() {
  if (!completeThisWeek) completeThisWeek = MakeStoredFlag(CompleteThisWeekKey(), writeThrough);
  return *completeThisWeek;
}

}  // namespace Tavoro
