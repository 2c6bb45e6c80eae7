/*
 * Runs the entry's callback on a buy press; calling an empty std::function would throw, so without
 * one the press does nothing.
 */
#include "popups/ShopElementInstance.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tavoro {

void ShopElementInstance::ClickBuy() {
  if (cb) cb();
}

TAVORO_COMPONENT(ShopElementInstance, "") {
  t.Field("typeShop", &ShopElementInstance::typeShop);
  t.Field("addCoin", &ShopElementInstance::addCoin);
  t.Method("SetValue", &ShopElementInstance::SetValue);
  t.Method("ClickBuy", &ShopElementInstance::ClickBuy);
}

}  // namespace Tavoro
