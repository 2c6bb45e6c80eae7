#pragma once

#include "popups/PopupBase.h"

namespace Tavoro {

// Where a player short of coins is sent: the video offers of its IapQuenby component. Made once
// per screen by the popup host, then shown on every ShowShopMessage and hidden by its close button.
class ShopPopup : public PopupBase {
 public:
  bool isEnable = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool opened_ = false;
};

}  // namespace Tavoro
