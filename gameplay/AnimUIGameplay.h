#pragma once

#include "engine/scene/Component.h"
#include "messages/TypeCompleteGamplayUIAnim.h"

namespace Tavoro {

// Marks an animated part of the gameplay HUD; its clips call CompleteAnim at their end.
class AnimUIGameplay : public Component {
 public:
  TypeCompleteGamplayUIAnim typeComplete = TypeCompleteGamplayUIAnim::GamePlay;

  // i: 0 for the "In" clip, 1 for "Out". Reports to the GameplayUI on the parent node.
  void CompleteAnim(int i);
};

}  // namespace Tavoro
