#include "popups/ShopPopup.h"

#include "audio/SoundManager.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "messages/ShowShopMessage.h"

namespace Tavoro {

void ShopPopup::Awake() {
  PopupBase::Awake();
  disposable = MessageBus::Default().Receive<ShowShopMessage>([this](const ShowShopMessage&) {
    isEnable = true;
    // Activating an open shop changes nothing: its opening motion and bell come only from hidden.
    if (gameObject()->activeInHierarchy() && opened_) return;
    opened_ = true;
    gameObject()->SetActive(true);
    if (auto* sound = SoundManager::singleton()) sound->PlaySound("shop_bell");
  });
}

void ShopPopup::OnDisable() {
  PopupBase::OnDisable();
  opened_ = false;
}

void ShopPopup::Start() {
  if (!isEnable) PopupBase::Start();
}

void ShopPopup::OnEnable() {
  PopupBase::OnEnable();
  StartButtonEffects();
}

TAVORO_COMPONENT(ShopPopup, "PopupBase") {}

}  // namespace Tavoro
