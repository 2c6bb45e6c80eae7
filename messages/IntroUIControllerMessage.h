#pragma once

namespace Tavoro {

class IntroScreen;

struct IntroUIControllerMessage {
  IntroScreen* introScreen = nullptr;
};

}  // namespace Tavoro
