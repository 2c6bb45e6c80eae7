/*
 * Holds an item type and an amount, set by the constructor and read through the getters; a
 * default-built gift is 100 coins.
 */
#pragma once

#include "engine/core/TableReflection.h"
#include "messages/ItemType.h"

namespace Tavoro {

// One gift of a calendar day.
class Gift {
 public:
  Gift() = default;
  Gift(ItemType type, int amount) : typeDailyGift(type), number(amount) {}

  ItemType TypeDailyGift() const { return typeDailyGift; }
  int Number() const { return number; }

  static void Describe(TableFields<Gift>& t);

 private:
  ItemType typeDailyGift = ItemType::COIN;
  int number = 100;
};

}  // namespace Tavoro
