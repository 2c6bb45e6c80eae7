/*
 * Gives popups their shared life: found motion in Awake, visibility in Start, opening motion on
 * enable, and hiding once the closing motion is done.
 */
#include "popups/PopupBase.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "popups/EffectAnimButtons.h"
#include "popups/TweeningPopup.h"

namespace Tavoro {

// Stays null without the component: the popup then opens without motion and ClickClose does
// nothing.
void PopupBase::Awake() { tweeningPopup = GetComponent<TweeningPopup>(); }

void PopupBase::Start() { gameObject()->SetActive(enablePopupWhenStart); }

void PopupBase::OnDestroy() { disposable.Dispose(); }

void PopupBase::OnEnable() {
  if (tweeningPopup) tweeningPopup->Open();
}

void PopupBase::StartButtonEffects() {
  for (auto* effect : gameObject()->GetComponentsInChildren<BaseEffectAnimButton>(true)) effect->HandleAnim(true);
}

void PopupBase::ClickClose() {
  if (!tweeningPopup) return;
  GameObject* self = gameObject();
  auto life = lifetime();
  // The object may be destroyed during the motion, so its lifetime is checked before the pointer
  // is used.
  tweeningPopup->Close([self, life] {
    if (!life.expired()) self->SetActive(false);
  });
}

bool PopupBase::FocusEscape() {
  Button* close = FocusNavigator::CloseButtonOf(World::Current(), gameObject());
  // False tells the caller that Escape was not used here.
  if (!close) return false;
  close->Click();
  return true;
}

TAVORO_COMPONENT(PopupBase, "") {
  t.Field("enablePopupWhenStart", &PopupBase::enablePopupWhenStart);
  t.Method("ClickClose", &PopupBase::ClickClose);
}

}  // namespace Tavoro
