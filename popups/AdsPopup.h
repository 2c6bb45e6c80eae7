#pragma once

#include <functional>

#include "popups/PopupBase.h"

namespace Tavoro {

// A short notice before an ad: shows itself on AdsMessage and hides again three seconds later,
// then runs the message's callback.
class AdsPopup : public PopupBase {
 public:
  // Hides after three seconds (the name is older than the timing) and runs the stored callback.
  void AutoDisableInFiveSeconds();

  void Awake() override;

 private:
  std::function<void()> cbAfterAdsDone;
};

}  // namespace Tavoro
