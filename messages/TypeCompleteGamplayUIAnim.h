#pragma once

namespace Tavoro {

// Which heads-up display element finished its in/out animation.
enum class TypeCompleteGamplayUIAnim { GamePlay = 0, BombBtn = 1, HintBtn = 2 };

}  // namespace Tavoro
