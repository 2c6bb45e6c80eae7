#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

// The buttons of the rewards test scene: open the wheel (with or without a free turn) and the shop
// by their messages, and make the daily gift calendar again, as the screens that own them do.
class RewardsTestPanel : public Component {
 public:
  GameObject* popupParent = nullptr;

  void ClickSpin();
  void ClickFreeSpin();
  void ClickShop();
  void ClickDailyGift();
};

}  // namespace Tavoro
