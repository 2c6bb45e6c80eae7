#pragma once

#include "engine/reactive/Subscription.h"
#include "popups/DailyInstanceAbstract.h"

namespace Tavoro {

// The seventh-day cell: every gift of the day side by side (coins, bombs, hints).
class SpecialDailyGiftInstance : public DailyInstanceAbstract {
 public:
  Image* iconSecond = nullptr;
  Text* numberIconBomb = nullptr;
  Text* numberIconHint = nullptr;
  // Shown while the seventh day is today's gift, so the big cell stands out as the ordinary ones do.
  GameObject* todayMark = nullptr;
  // Distance between the centres of the gifts shown side by side.
  float slotSpacing = 180;

  void InitObject(DailyGift& d) override;

 private:
  Subscription hasRecieveSub_, todaySub_;
};

}  // namespace Tavoro
