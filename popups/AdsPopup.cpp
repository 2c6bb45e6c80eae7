/*
 * Stores the callback of each AdsMessage, shows the notice and starts the timer that ends it. The
 * callback is copied because it runs long after the message has been delivered.
 */
#include "popups/AdsPopup.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "messages/AdsMessage.h"

namespace Tavoro {

void AdsPopup::Awake() {
  PopupBase::Awake();
  AddTo(MessageBus::Default().Receive<AdsMessage>([this](const AdsMessage& m) {
    cbAfterAdsDone = m.cbAfterAdsDone;
    gameObject()->SetActive(true);
    AutoDisableInFiveSeconds();
  }));
}

void AdsPopup::AutoDisableInFiveSeconds() {
  World::Current().scheduler().After(3.0, lifetime(), [this] {
    // Hidden first, so the callback runs with the notice already gone.
    gameObject()->SetActive(false);
    if (cbAfterAdsDone) cbAfterAdsDone();
  });
}

TAVORO_COMPONENT(AdsPopup, "PopupBase") { t.Method("AutoDisableInFiveSeconds", &AdsPopup::AutoDisableInFiveSeconds); }

}  // namespace Tavoro
