#pragma once

#include "popups/PopupBase.h"

namespace Tavoro {

class Text;

// The text box of the guided steps: says what to do, hides on an empty text.
class ShowPopupTutorialContentUI : public PopupBase {
 public:
  Text* content = nullptr;

  // First enable: shows or hides as configured, then follows ShowPopupTutorialMessage.
  void Start() override;
};

}  // namespace Tavoro
