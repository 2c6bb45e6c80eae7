#include "popups/TweeningPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/tween/EaseNames.h"

namespace Tavoro {

void AnimTweeningBase::Replace(TweenPtr t) {
  if (running_ && running_->IsActive()) running_->Kill(false);
  running_ = std::move(t);
}

void AnimTweeningBase::Close(Vec3 closeValue, float durationClose, Ease closeType, std::function<void()> complete) {
  if (!transform_) return;
  GameObject* element = transform_;
  Replace(Tw::Scale(element, closeValue, durationClose)->SetEase(closeType)->OnComplete([element, complete] {
    if (complete) complete();
    element->transform().SetLocalScale(Vec3::One());
  }));
}

void PunchAnim::Open(Vec3 punch, float durationOpen, int vibrato, int elasticity, Ease openType, std::function<void()> complete) {
  if (!transform_) return;
  transform_->transform().SetLocalScale(Vec3::One());
  auto t = Tw::PunchScale(transform_, punch, durationOpen, vibrato, static_cast<float>(elasticity))->SetEase(openType);
  if (complete) t->OnComplete(std::move(complete));
  Replace(t);
}

void ScaleAnim::Open(Vec3 punch, float durationOpen, int, int, Ease openType, std::function<void()> complete) {
  if (!transform_) return;
  transform_->transform().SetLocalScale(Vec3::One());
  auto t = Tw::Scale(transform_, punch, durationOpen)->SetEase(openType);
  if (complete) t->OnComplete(std::move(complete));
  Replace(t);
}

IAnimTweening* TweeningPopup::AnimTweening() {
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
  AnimTweening()->Open(punch, durationOpen, vibrato, elasticity, openType, std::move(complete));
}

void TweeningPopup::Close(std::function<void()> complete) {
  AnimTweening()->Close(closeValue, durationClose, closeType, std::move(complete));
}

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
