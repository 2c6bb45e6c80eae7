#pragma once

namespace Tavoro {

struct AnimEffectMessage {
  bool animEffect = false;  // true while an answer-slot effect runs
};

}  // namespace Tavoro
