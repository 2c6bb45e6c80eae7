/*
 * Opens on GameCompleteMessage and leads home through a screen transition, ignoring further
 * presses while that switch runs.
 */
#include "popups/GameCompletePopup.h"

#include "audio/SoundManager.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "messages/GameCompleteMessage.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"

namespace Tavoro {

void GameCompletePopup::Start() {
  PopupBase::Start();
  // Kept in the base's subscription, which lasts until OnDestroy, so the message still arrives
  // while the popup is hidden.
  disposable = MessageBus::Default().Receive<GameCompleteMessage>([this](const GameCompleteMessage&) {
    if (auto* sound = SoundManager::singleton()) sound->PlaySound("win_popup");
    gameObject()->SetActive(true);
  });
}

void GameCompletePopup::ClickHome() {
  if (leaving_) return;
  auto* t = ScreenTransition::Singleton();
  if (!t) return;
  // Latched only once a transition is found; otherwise the button would stay dead with no switch
  // to release it.
  leaving_ = true;
  ScreenTransition::WhenSwitchEnds(lifetime(), [this] { leaving_ = false; });
  t->SwitchScreen([] { SwitchScene::LoadHome(); });
}

TAVORO_COMPONENT(GameCompletePopup, "PopupBase") { t.Method("ClickHome", &GameCompletePopup::ClickHome); }

}  // namespace Tavoro
