#pragma once

namespace Tavoro {

class DailyGift;

// A calendar cell that shows one day of the daily gift table.
class IDailyGift {
 public:
  virtual ~IDailyGift() = default;
  virtual void InitObject(DailyGift& d) = 0;
};

}  // namespace Tavoro
