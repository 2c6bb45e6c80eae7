#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Tavoro {

class IHandleEffectAnimButton;

// Switches a help button's attention effects on after repeated wrong words and off again when
// a booster is used.
class HandleWrongManyTime : public Component {
 public:
  std::vector<IHandleEffectAnimButton*> handleEffectAnimButton;

  void Start() override;
};

}  // namespace Tavoro
