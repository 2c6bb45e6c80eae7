#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

class GameObject;

// A button of the development scenes that opens a popup by activating it, as a screen would.
class PopupOpener : public Component {
 public:
  GameObject* popup = nullptr;
  void Open();
};

}  // namespace Tavoro
