/*
 * Runs looping attention effects on buttons and delayed entrances for decorations. Each HandleAnim
 * override stops the old tween, puts the scale or rotation back to rest and starts a new tween
 * only when enabled, so it can be called repeatedly. The entrances wait delayTime on the world's
 * scheduler before they play.
 */
#include "popups/EffectAnimButtons.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/EaseNames.h"

namespace Tavoro {

void BaseEffectAnimButton::StopEffect() {
  if (tween) tween->Kill(false);
  tween.reset();
}

void PunchEffectAnim::HandleAnim(bool enable) {
  StopEffect();
  // The reset has to follow the stop and precede the new punch: a killed tween leaves the scale
  // part-way, and the next punch would start from there.
  transform().SetLocalScale(Vec3::One());
  if (!enable) return;
  tween = Tw::PunchScale(gameObject(), punch, duration, vibrato, elasticity)->SetLoops(loop);
}

void RotationEffectAnim::HandleAnim(bool enable) {
  StopEffect();
  transform().SetLocalEulerAngles(Vec3::Zero());
  if (!enable) return;
  // The rotation was just zeroed, so under an unrotated parent the default z1 of 720 gives a
  // target of two full turns.
  const Vec3 target = transform().eulerAngles() + Vec3{0, 0, static_cast<float>(z1)};
  tween = Tw::LocalRotate(gameObject(), target, duration, rotateMode)->SetEase(EaseType1)->SetLoops(loop);
}

void ShakeEffefctAnim::HandleAnim(bool enable) {
  StopEffect();
  transform().SetLocalEulerAngles(Vec3::Zero());
  if (!enable) return;
  tween = Tw::ShakeRotation(gameObject(), duration, strength, vibrato, 90, true)->SetLoops(loop);
}

void AnimByTweeing::Open() {
  // Zero scale keeps the node invisible during the delay; the callback restores full size just
  // before the punch.
  transform().SetLocalScale(Vec3::Zero());
  World::Current().scheduler().After(delayTime, lifetime(), [this] {
    // Opening twice schedules two callbacks, so the later one ends the earlier one's punch first.
    if (tween) tween->Kill(false);
    transform().SetLocalScale(Vec3::One());
    tween = Tw::PunchScale(gameObject(), punch, duration, vibrato, elasticity)->SetLoops(loop);
  });
}

void AnimBtnByAnimator::Open() {
  World::Current().scheduler().After(delayTime, lifetime(), [this] {
    if (animator) animator->SetTrigger("In");
  });
}

TAVORO_COMPONENT(BaseEffectAnimButton, "") {
  t.Field("duration", &BaseEffectAnimButton::duration);
  t.Field("vibrato", &BaseEffectAnimButton::vibrato);
  t.Field("loop", &BaseEffectAnimButton::loop);
}
// elasticity isn't registered, so a template can't set it and it stays 1.
TAVORO_COMPONENT(PunchEffectAnim, "BaseEffectAnimButton") { t.Field("punch", &PunchEffectAnim::punch); }
TAVORO_COMPONENT(RotationEffectAnim, "BaseEffectAnimButton") {
  t.Field("z1", &RotationEffectAnim::z1);
  t.Field("EaseType1", &RotationEffectAnim::EaseType1);
  t.Field("rotateMode", &RotationEffectAnim::rotateMode);
}
TAVORO_COMPONENT(ShakeEffefctAnim, "BaseEffectAnimButton") { t.Field("strength", &ShakeEffefctAnim::strength); }
TAVORO_COMPONENT(AnimSomeObjectEffect, "") { t.Field("delayTime", &AnimSomeObjectEffect::delayTime); }
TAVORO_COMPONENT(AnimByTweeing, "AnimSomeObjectEffect") {
  t.Field("punch", &AnimByTweeing::punch);
  t.Field("duration", &AnimByTweeing::duration);
  t.Field("vibrato", &AnimByTweeing::vibrato);
  t.Field("elasticity", &AnimByTweeing::elasticity);
  t.Field("loop", &AnimByTweeing::loop);
}
TAVORO_COMPONENT(AnimBtnByAnimator, "AnimSomeObjectEffect") {
  t.Field("animator", &AnimBtnByAnimator::animator);
  t.Method("CompleteAnim", &AnimBtnByAnimator::CompleteAnim);
}

}  // namespace Tavoro
