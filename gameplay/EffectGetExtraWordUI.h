#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class ParticleSystem;

// The sparkle that flies to the extra-word button when a new extra word is found.
class EffectGetExtraWordUI : public PopupBase {
 public:
  ParticleSystem* particleSystem = nullptr;
  // Where the sparkle lands.
  GameObject* endPosExtra = nullptr;
  Ease easeType = Ease::Linear;
  float duration = 3;
  float delayOff = 0.2f;
  Vec3 startPos{};

  void Awake() override;
  void OnDestroy() override;

 private:
  void Play();
  TweenPtr flight_;
};

}  // namespace Tavoro
