#pragma once

#include "popups/PopupBase.h"

namespace Tavoro {

// Shown on the gameplay screen once every level is solved, with the way home.
class GameCompletePopup : public PopupBase {
 public:
  void ClickHome();

  void Start() override;

 private:
  bool leaving_ = false;
};

}  // namespace Tavoro
