/*
 * Writes the coin count into a Text whenever GameData reports it. A label left unset in the scene
 * falls back to the object's own Text.
 */
#include "popups/CoinCountLabel.h"

#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

void CoinCountLabel::Awake() {
  if (!label) label = GetComponent<Text>();
  AddTo(GameData::Instance().Coin().Subscribe([this](const int& coins) {
    if (label) label->text = std::to_string(coins);
  }));
}

TAVORO_COMPONENT(CoinCountLabel, "") { t.Field("label", &CoinCountLabel::label); }

}  // namespace Tavoro
