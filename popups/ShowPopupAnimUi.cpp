/*
 * Types out a message's text letter by letter, then reports back through the callback the message
 * carried, handing out a reward first when asked.
 */
#include "popups/ShowPopupAnimUi.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/UiTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/RecievedItemMessage.h"
#include "messages/ShowPopupAnimMessage.h"

namespace Tavoro {

void ShowPopupAnimUi::Start() {
  // The base hook may hide the object, but the subscription still hears the message that shows it.
  PopupBase::Start();
  AddTo(MessageBus::Default().Receive<ShowPopupAnimMessage>([this](const ShowPopupAnimMessage& m) { Handle(m); }));
}

void ShowPopupAnimUi::Handle(const ShowPopupAnimMessage& msg) {
  // Empty text is the order to hide; the callback is not run for it.
  if (msg.content.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  doSomeThing = msg.doSomeThing;
  if (!content) {
    if (doSomeThing) doSomeThing(true);
    return;
  }
  content->text.clear();
  // Copied because the message is only a reference and may be gone when the typing ends.
  const bool hasReward = msg.hasReward;
  typing_ = Tw::TypeText(content, msg.content, duration)->SetEase(easeType)->OnComplete([this, hasReward] {
    if (!hasReward) {
      if (doSomeThing) doSomeThing(true);
      return;
    }
    // Tied to the popup's lifetime: if the object goes during the delay, neither the reward nor
    // the callback follows.
    World::Current().scheduler().After(delayTimeShowRecieveItem, lifetime(), [this] {
      RecievedItemMessage reward;
      reward.TypeReceiveItem = ItemType::BOMB;
      reward.number = 5;
      reward.activeBtnAds = false;
      reward.AutoClose = true;
      MessageBus::Default().Publish(reward);
      // Runs after the reward is published, so the sender continues with the reward already under
      // way.
      if (doSomeThing) doSomeThing(true);
    });
  });
}

TAVORO_COMPONENT(ShowPopupAnimUi, "PopupBase") {
  t.Field("content", &ShowPopupAnimUi::content);
  t.Field("duration", &ShowPopupAnimUi::duration);
  t.Field("easeType", &ShowPopupAnimUi::easeType);
}

}  // namespace Tavoro
