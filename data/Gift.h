#pragma once

#include "messages/ItemType.h"

namespace Tavoro {

// One gift of a calendar day.
class Gift {
 public:
  Gift() = default;
  Gift(ItemType type, int amount) : typeDailyGift(type), number(amount) {}

  ItemType TypeDailyGift() const { return typeDailyGift; }
  int Number() const { return number; }

 private:
  ItemType typeDailyGift = ItemType::COIN;
  int number = 100;
};

}  // namespace Tavoro
