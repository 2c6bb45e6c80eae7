#pragma once

#include "messages/ItemType.h"

namespace Tavoro {

struct RecievedItemMessage {
  ItemType TypeReceiveItem = ItemType::COIN;
  int number = 0;
  bool activeBtnAds = false;
  // Pays out by itself after the popup's auto-close time, without the spin background and video button.
  bool AutoClose = false;
};

}  // namespace Tavoro
