#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

class Image;

// The booster button's icon: a bomb while decoys are left, a bulb once the next press is a hint.
class BombBtn : public Component {
 public:
  Image* icon = nullptr;
  std::shared_ptr<Sprite> bombIcon, hintIcon;

  void Start() override;
};

}  // namespace Tavoro
