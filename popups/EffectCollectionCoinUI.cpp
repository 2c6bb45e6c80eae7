#include "popups/EffectCollectionCoinUI.h"

#include <algorithm>
#include <random>

#include <spdlog/spdlog.h>

#include "engine/core/Accessibility.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTweens.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/UiComponents.h"
#include "messages/EffectUIMessage.h"

namespace Tavoro {

void EffectCollectionCoinUI::Awake() {
  PopupBase::Awake();
  AddTo(MessageBus::Default().Receive<EffectUIMessage>([this](const EffectUIMessage& m) { Handle(m); }));
}

void EffectCollectionCoinUI::Start() {
  if (!enablePopup) PopupBase::Start();
}

void EffectCollectionCoinUI::Handle(const EffectUIMessage& m) {
  enablePopup = true;
  gameObject()->SetActive(true);
  for (GameObject* img : images) {
    if (!img) continue;
    if (m.isOff) {
      Tw::Kill(img);
      img->SetActive(false);
    } else {
      HandleEffectCoin(img, m.posEnd);
    }
  }
}

Vec3 EffectCollectionCoinUI::CounterPosition() {
  GameObject* target = endPosCoin;
  if ((!target || !target->activeInHierarchy()) && !endPosCoinName.empty()) target = World::Current().FindObject(endPosCoinName);
  if (target) return target->transform().position();
  // No counter on this screen: the coins head for the top-left corner, where counters sit.
  const Vec2 canvas = Canvas::ScreenCanvasSize();
  return Vec3{-canvas.x * 0.5f + 160, canvas.y * 0.5f - 140, 0};
}

void EffectCollectionCoinUI::HandleEffectCoin(GameObject* img, Vec3 posEnd) {
  if (!img) return;
  auto& rng = World::Current().random();
  std::uniform_int_distribution<int> spot(-250, 249);
  std::uniform_real_distribution<float> seconds(0.5f, std::nextafter(1.0f, 2.0f));
  img->SetActive(true);
  Tw::Kill(img);
  const int x = spot(rng);
  const int y = spot(rng);
  img->transform().SetLocalPosition(Vec3{static_cast<float>(x), static_cast<float>(y), 0});
  img->transform().SetLocalScale(Vec3::One());
  if (posEnd == Vec3{0, 0, 0}) posEnd = CounterPosition();
  const float duration = seconds(rng);
  if (Accessibility::ReducedMotion()) {
    // No flight: the coin shows on the counter and fades there, about as long as it would fly.
    img->transform().SetPosition(posEnd);
    if (auto* picture = img->GetComponent<Graphic>()) {
      // A fade still running from the last burst ends first, giving the coin its alpha back.
      if (auto life = picture->lifetime().lock()) World::Current().tweens().KillTarget(life.get(), true);
      img->SetActive(true);
      const float alpha = picture->color.a;
      Tw::Fade(picture, 0, std::max(duration, Accessibility::kFadeSeconds))->SetEase(Ease::InQuad)->OnComplete([img, picture, alpha] {
        img->SetActive(false);
        picture->color.a = alpha;
      });
    } else {
      Tw::Delay(duration, img->lifetime())->OnComplete([img] { img->SetActive(false); });
    }
    return;
  }
  Tw::Move(img, posEnd, duration)->SetEase(easeType)->OnComplete([img] { img->SetActive(false); });
  // The coin shrinks a little as it lands, as if it dropped into the counter.
  Tw::Scale(img, 0.6f, duration)->SetEase(Ease::InQuad);
}

TAVORO_COMPONENT(EffectCollectionCoinUI, "PopupBase") {
  t.Field("images", &EffectCollectionCoinUI::images);
  t.Field("endPosCoin", &EffectCollectionCoinUI::endPosCoin);
  t.Field("endPosCoinName", &EffectCollectionCoinUI::endPosCoinName);
  t.Field("easeType", &EffectCollectionCoinUI::easeType);
}

}  // namespace Tavoro
