/*
 * Collects, once in Start, the effect components found on its own object and passes the flag of
 * each WrongManyTimesMessage to them in turn. The pointers are borrowed, and an effect added to
 * the object later is not picked up.
 */
#include "gameplay/HandleWrongManyTime.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "messages/WrongManyTimesMessage.h"
#include "popups/EffectAnimButtons.h"

namespace Tavoro {

void HandleWrongManyTime::Start() {
  handleEffectAnimButton.clear();
  for (auto& c : gameObject()->components())
    if (auto* effect = dynamic_cast<IHandleEffectAnimButton*>(c.get())) handleEffectAnimButton.push_back(effect);
  AddTo(MessageBus::Default().Receive<WrongManyTimesMessage>([this](const WrongManyTimesMessage& m) {
    for (auto* effect : handleEffectAnimButton) effect->HandleAnim(m.enableAnim);
  }));
}

}  // namespace Tavoro

using Tavoro::HandleWrongManyTime;
TAVORO_COMPONENT(HandleWrongManyTime, "") {}
