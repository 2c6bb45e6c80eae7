/*
 * Plays the opening and closing motion of a popup. Open and Close pass the settings to a scale
 * strategy made on first use or, with reduced motion, fade the popup's graphics. Each path clears
 * up after the other: EndFade restores the alphas before a scale motion, and Fade stops scale
 * tweens and resets the size.
 */
#include "popups/TweeningPopup.h"

#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/tween/EaseNames.h"

namespace Tavoro {

void AnimTweeningBase::Replace(TweenPtr t) {
  // The old tween is stopped through its handle. The new one already exists on the same element,
  // so killing by target would stop both.
  if (running_ && running_->IsActive()) running_->Kill(false);
  running_ = std::move(t);
}

void AnimTweeningBase::Close(Vec3 closeValue, float durationClose, Ease closeType, std::function<void()> complete) {
  if (!transform_) return;
  GameObject* element = transform_;
  Replace(Tw::Scale(element, closeValue, durationClose)->SetEase(closeType)->OnComplete([element, complete] {
    // The callback runs while the element still has its closing size, so a popup hidden there does
    // not flash at full size. The scale is then reset for the next opening.
    if (complete) complete();
    element->transform().SetLocalScale(Vec3::One());
  }));
}

void PunchAnim::Open(Vec3 punch, float durationOpen, int vibrato, int elasticity, Ease openType, std::function<void()> complete) {
  if (!transform_) return;
  // A motion cut short can leave the scale part-way, and the punch would then swing around that
  // wrong size.
  transform_->transform().SetLocalScale(Vec3::One());
  auto t = Tw::PunchScale(transform_, punch, durationOpen, vibrato, static_cast<float>(elasticity))->SetEase(openType);
  if (complete) t->OnComplete(std::move(complete));
  Replace(t);
}

// Here punch is the end scale itself, not an offset: 0.1 would leave the element at a tenth of its
// size. Vibrato and elasticity have no part in a plain scale.
void ScaleAnim::Open(Vec3 punch, float durationOpen, int, int, Ease openType, std::function<void()> complete) {
  if (!transform_) return;
  transform_->transform().SetLocalScale(Vec3::One());
  auto t = Tw::Scale(transform_, punch, durationOpen)->SetEase(openType);
  if (complete) t->OnComplete(std::move(complete));
  Replace(t);
}

IAnimTweening* TweeningPopup::AnimTweening() {
  // The type is read on the first call only; changing typeAnimTweening afterwards has no effect.
  // The popup owns the returned object.
  if (!animTweening) {
    if (typeAnimTweening == TypeAnimTweening::SCALE)
      animTweening = std::make_unique<ScaleAnim>();
    else
      animTweening = std::make_unique<PunchAnim>();
    animTweening->SetTransform(gameObject());
  }
  return animTweening.get();
}

void TweeningPopup::Open(std::function<void()> complete) {
  if (Accessibility::ReducedMotion()) {
    Fade(true, std::move(complete));
    return;
  }
  EndFade();
  AnimTweening()->Open(punch, durationOpen, vibrato, elasticity, openType, std::move(complete));
}

void TweeningPopup::Close(std::function<void()> complete) {
  if (Accessibility::ReducedMotion()) {
    Fade(false, std::move(complete));
    return;
  }
  EndFade();
  AnimTweening()->Close(closeValue, durationClose, closeType, std::move(complete));
}

bool TweeningPopup::Fading() const { return fade_ && fade_->IsActive(); }

void TweeningPopup::OnDestroy() {
  // The tween's setter captures this, so it is stopped before the popup goes.
  if (fade_) fade_->Kill(false);
  fade_.reset();
  faded_.clear();
}

void TweeningPopup::EndFade() {
  if (fade_ && fade_->IsActive()) fade_->Kill(false);
  fade_.reset();
  // After a completed fade the list is empty and no colour is touched. Graphics destroyed
  // meanwhile are skipped, since their pointers are no longer valid.
  for (auto& f : faded_)
    if (!f.life.expired()) f.graphic->color.a = f.alpha;
  faded_.clear();
}

void TweeningPopup::Fade(bool in, std::function<void()> complete) {
  // This comes first so that the alphas recorded below are the graphics' own and not half-faded
  // ones.
  EndFade();
  // A scale motion still running (the setting changed half-way) would fight the fade.
  Tw::Kill(gameObject());
  gameObject()->transform().SetLocalScale(Vec3::One());
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) faded_.push_back({g, g->lifetime(), g->color.a});
  auto apply = [this](float k) {
    for (auto& f : faded_)
      if (!f.life.expired()) f.graphic->color.a = f.alpha * k;
  };
  // The getter, the setter and the completion share this level. The completion compares against
  // it: after a fade out, a graphic of alpha 0.8 that reads 0 gets 0.8 back, while one that an
  // effect set to 0.5 keeps 0.5.
  auto level = std::make_shared<float>(in ? 0.0f : 1.0f);
  apply(*level);
  auto life = lifetime();
  fade_ = World::Current().tweens().To([level] { return *level; }, [apply, level](float k) {
    *level = k;
    apply(k);
  }, in ? 1.0f : 0.0f, Accessibility::kFadeSeconds);
  fade_->SetTarget(life)->SetEase(Ease::OutQuad)->OnComplete([this, life, level, complete = std::move(complete)] {
    if (life.expired()) return;
    // Runs before the alphas return, so a popup hidden by the callback is not seen at full opacity
    // for a moment.
    if (complete) complete();
    // Hidden or shown, the popup's graphics keep their own alphas for the next opening; one that
    // something else changed meanwhile (the popup's own effects) is left as that made it.
    for (auto& f : faded_)
      if (!f.life.expired() && std::fabs(f.graphic->color.a - f.alpha * *level) < 1e-3f) f.graphic->color.a = f.alpha;
    faded_.clear();
  });
}

// Names match by exact case. An unknown one returns false and leaves v as it was.
template <> struct EnumNames<TypeAnimTweening> {
  static bool Parse(const std::string& s, TypeAnimTweening& v) {
    if (s == "PUNCH") v = TypeAnimTweening::PUNCH;
    else if (s == "SCALE") v = TypeAnimTweening::SCALE;
    else return false;
    return true;
  }
};

TAVORO_COMPONENT(TweeningPopup, "") {
  t.Field("durationOpen", &TweeningPopup::durationOpen);
  t.Field("durationClose", &TweeningPopup::durationClose);
  t.Field("punch", &TweeningPopup::punch);
  t.Field("vibrato", &TweeningPopup::vibrato);
  t.Field("elasticity", &TweeningPopup::elasticity);
  t.Field("closeValue", &TweeningPopup::closeValue);
  t.Field("openType", &TweeningPopup::openType);
  t.Field("closeType", &TweeningPopup::closeType);
  t.Field("typeAnimTweening", &TweeningPopup::typeAnimTweening);
}

}  // namespace Tavoro
