#include "popups/ShopPopup.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "messages/ShowShopMessage.h"

namespace Tavoro {

void ShopPopup::Awake() {
  PopupBase::Awake();
  disposable = MessageBus::Default().Receive<ShowShopMessage>([this](const ShowShopMessage&) {
    isEnable = true;
    // Activating an open shop changes nothing: its opening motion runs only from hidden.
    gameObject()->SetActive(true);
  });
}

void ShopPopup::Start() {
  if (!isEnable) PopupBase::Start();
}

TAVORO_COMPONENT(ShopPopup, "PopupBase") {}

}  // namespace Tavoro
