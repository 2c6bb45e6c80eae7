#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Tavoro {

// The kind of a shop entry.
enum class TypeShop { None = 0, WatchAdsGetCoin = 1 };

// One entry of the shop: its kind and coin amount for the card's label. Buying runs the entry's
// callback, which the game leaves unset: the video entries carry their own buttons.
class ShopElementInstance : public Component {
 public:
  TypeShop typeShop = TypeShop::WatchAdsGetCoin;
  int addCoin = 0;

  void SetValue() {}
  void ClickBuy();

 private:
  std::function<void()> cb;
};

}  // namespace Tavoro
