/*
 * Offers test buttons that publish the wheel and shop messages, and that build a daily gift
 * calendar directly from its prefab.
 */
#include "popups/RewardsTestPanel.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "messages/ShowShopMessage.h"
#include "messages/SpinMessage.h"

namespace Tavoro {

// The flag tells a free turn from an ordinary one; ClickFreeSpin sends true.
void RewardsTestPanel::ClickSpin() { MessageBus::Default().Publish(SpinMessage{false}); }
void RewardsTestPanel::ClickFreeSpin() { MessageBus::Default().Publish(SpinMessage{true}); }
void RewardsTestPanel::ClickShop() { MessageBus::Default().Publish(ShowShopMessage{}); }

void RewardsTestPanel::ClickDailyGift() {
  // Without a set parent the calendar becomes a sibling of this panel. Each press makes another
  // instance.
  GameObject* parent = popupParent ? popupParent : gameObject()->parent();
  World::Current().Instantiate("Prefabs/DailyGift", parent);
}

TAVORO_COMPONENT(RewardsTestPanel, "") {
  t.Field("popupParent", &RewardsTestPanel::popupParent);
  t.Method("ClickSpin", &RewardsTestPanel::ClickSpin);
  t.Method("ClickFreeSpin", &RewardsTestPanel::ClickFreeSpin);
  t.Method("ClickShop", &RewardsTestPanel::ClickShop);
  t.Method("ClickDailyGift", &RewardsTestPanel::ClickDailyGift);
}

}  // namespace Tavoro
