#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
struct EffectUIMessage;

// The coin flight: a handful of coins scatter around the middle of the screen and fly to the coin
// counter (or to the message's own end point).
class EffectCollectionCoinUI : public PopupBase {
 public:
  std::vector<GameObject*> images;
  // The coin counter; when the template cannot point at it, the first active node named
  // endPosCoinName is used.
  GameObject* endPosCoin = nullptr;
  std::string endPosCoinName = "CoinCounter";
  Ease easeType = Ease::Linear;
  bool enablePopup = false;

  // Flies one coin from a random spot near the centre to posEnd (zero: the coin counter).
  void HandleEffectCoin(GameObject* img, Vec3 posEnd);

  void Awake() override;
  void Start() override;

 private:
  void Handle(const EffectUIMessage& m);
  Vec3 CounterPosition();
};

}  // namespace Tavoro
