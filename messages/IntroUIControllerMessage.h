/*
 * Carries a flag and a borrowed IntroScreen pointer, null by default.
 */
#pragma once

namespace Tavoro {

class IntroScreen;

struct IntroUIControllerMessage {
  bool showBtnContinue = false;
  IntroScreen* introScreen = nullptr;
};

}  // namespace Tavoro
