/*
 * Plays a one-shot particle flight whenever an EffectExtraUIMessage arrives. Awake stores the
 * particle's resting place and subscribes; Play puts it back there, tweens it to endPosExtra and
 * switches the node off delayOff after it lands.
 */
#include "gameplay/EffectGetExtraWordUI.h"

#include <spdlog/spdlog.h>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/ParticleSystem.h"
#include "messages/EffectExtraUIMessage.h"

namespace Tavoro {

void EffectGetExtraWordUI::Awake() {
  PopupBase::Awake();
  if (particleSystem) startPos = particleSystem->transform().localPosition();
  disposable = MessageBus::Default().Receive<EffectExtraUIMessage>([this](const EffectExtraUIMessage&) { Play(); });
}

void EffectGetExtraWordUI::OnDestroy() { PopupBase::OnDestroy(); }

void EffectGetExtraWordUI::Play() {
  spdlog::info("Effect Get Extra Word UI");
  gameObject()->SetActive(true);
  if (!particleSystem) return;
  GameObject* node = particleSystem->gameObject();
  // A message can arrive in mid-flight; the running tween is dropped so that two tweens don't move
  // one node.
  if (flight_) flight_->Kill(false);
  node->transform().SetLocalPosition(startPos);
  node->SetActive(true);
  particleSystem->Play();
  // Without endPosExtra the tween goes from startPos to startPos, so the particles still run for
  // the full duration before the node goes off.
  const Vec3 end = endPosExtra ? endPosExtra->transform().localPosition() : startPos;
  flight_ = Tw::LocalMove(node, end, duration);
  if (!flight_) return;
  flight_->SetEase(easeType)->OnComplete([this, node] {
    World::Current().scheduler().After(delayOff, lifetime(), [node] { node->SetActive(false); });
  });
}

}  // namespace Tavoro

using Tavoro::EffectGetExtraWordUI;
TAVORO_COMPONENT(EffectGetExtraWordUI, "PopupBase") {
  t.Field("particleSystem", &EffectGetExtraWordUI::particleSystem);
  t.Field("endPosExtra", &EffectGetExtraWordUI::endPosExtra);
  t.Field("easeType", &EffectGetExtraWordUI::easeType);
  t.Field("duration", &EffectGetExtraWordUI::duration);
  t.Field("delayOff", &EffectGetExtraWordUI::delayOff);
}
