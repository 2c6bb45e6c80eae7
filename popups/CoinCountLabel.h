#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

class Text;

// Keeps a label on the player's coin count, so a popup that sells or pays coins shows the stock.
class CoinCountLabel : public Component {
 public:
  Text* label = nullptr;

  void Awake() override;
};

}  // namespace Tavoro
