#pragma once

namespace Tavoro {

// One extra-word reward tier: the words it needs and the coins it pays.
struct ExtraWordReward {
  int numberGoldReward = 0;
  int numberWord = 0;
};

}  // namespace Tavoro
