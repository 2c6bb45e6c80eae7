/*
 * Shows, moves and hides the hand as each TutorialHandMessage asks. Awake subscribes, so a message
 * can arrive before Start; anim records that, and Start then leaves the popup's configured
 * visibility alone.
 */
#include "gameplay/TutorialHandObject.h"

#include <spdlog/spdlog.h>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "messages/TutorialHandMessage.h"

namespace Tavoro {

void TutorialHandObject::Awake() {
  PopupBase::Awake();
  AddTo(MessageBus::Default().Receive<TutorialHandMessage>([this](const TutorialHandMessage& m) { Handle(m); }));
}

void TutorialHandObject::Start() {
  if (!anim) PopupBase::Start();
}

void TutorialHandObject::Handle(const TutorialHandMessage& m) {
  spdlog::info("Tutorial Hand Message {}", m.complete ? "True" : "False");
  if (!m.complete) {
    // Set before activation, since the first enable leads to Start, which would otherwise apply
    // the configured visibility.
    anim = true;
    gameObject()->SetActive(true);
    Anim();
    transform().SetPosition(m.pos);
    return;
  }
  gameObject()->SetActive(false);
  if (Tween) Tween->Kill();
  Tween.reset();
  anim = false;
}

void TutorialHandObject::Anim() {
  if (Tween) Tween->Kill();
  // A punch killed midway leaves the scale off 1, and the next one would start from there.
  transform().SetLocalScale({1, 1, 1});
  Tween = Tw::PunchScale(gameObject(), punch, duration, vibrato, elasticity)->SetLoops(loops);
}

TAVORO_COMPONENT(TutorialHandObject, "PopupBase") {
  t.Field("elasticity", &TutorialHandObject::elasticity);
  t.Field("vibrato", &TutorialHandObject::vibrato);
  t.Field("duration", &TutorialHandObject::duration);
  t.Field("punch", &TutorialHandObject::punch);
  t.Field("loops", &TutorialHandObject::loops);
}

}  // namespace Tavoro
