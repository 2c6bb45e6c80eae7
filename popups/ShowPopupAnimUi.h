#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class Text;
struct ShowPopupAnimMessage;

// The story dialog box: types out a text and then hands control back to the caller.
class ShowPopupAnimUi : public PopupBase {
 public:
  Text* content = nullptr;
  float duration = 2;
  Ease easeType = Ease::Linear;

  void Start() override;

 private:
  void Handle(const ShowPopupAnimMessage& msg);
  double delayTimeShowRecieveItem = 0;
  std::function<void(bool)> doSomeThing;
  TweenPtr typing_;
};

}  // namespace Tavoro
