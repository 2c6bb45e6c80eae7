/*
 * Fills the big daily cell from one DailyGift. InitObject writes each gift's amount into the label
 * of its kind, switches on the pictures whose kind is present and spreads those around the cell's
 * centre. Two subscriptions then pass the gift's received and today states on to the tick and the
 * today mark.
 */
#include "popups/SpecialDailyGiftInstance.h"

#include "data/DailyGift.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace Tavoro {

void SpecialDailyGiftInstance::InitObject(DailyGift& d) {
  if (day) day->text = "Day 7";
  // A part of the big cell without a gift of its kind stays out of sight.
  bool coins = false, bombs = false, hints = false;
  // Amounts of one kind are not added up: a second coin gift would overwrite the first one's
  // label.
  for (const Gift& g : d.gifts) {
    const std::string amount = "+" + std::to_string(g.Number());
    switch (g.TypeDailyGift()) {
      case ItemType::HINT:
        if (numberIconHint) numberIconHint->text = amount;
        hints = true;
        break;
      case ItemType::BOMB:
        if (numberIconBomb) numberIconBomb->text = amount;
        bombs = true;
        break;
      case ItemType::COIN:
        if (numberIcon) numberIcon->text = amount;
        coins = true;
        break;
    }
  }
  // Each gift's picture carries its amount label; the pictures of the gifts the day has share
  // the cell evenly, the others stay out of sight.
  GameObject* hintPicture = numberIconHint ? numberIconHint->gameObject()->parent() : nullptr;
  // A label placed directly under the cell has the cell itself as its parent. Switching that off
  // would hide everything, so the label alone is toggled.
  if (hintPicture == gameObject()) hintPicture = numberIconHint->gameObject();
  std::vector<GameObject*> shown;
  const std::pair<GameObject*, bool> slots[] = {{icon ? icon->gameObject() : nullptr, coins},
                                                {iconSecond ? iconSecond->gameObject() : nullptr, bombs},
                                                {hintPicture, hints}};
  for (const auto& [node, has] : slots) {
    if (!node) continue;
    node->SetActive(has);
    if (has) shown.push_back(node);
  }
  for (size_t k = 0; k < shown.size(); ++k) {
    Vec2 at = shown[k]->transform().rect().anchoredPosition;
    // Centres the row on x = 0 and keeps y. With a spacing of 180, three pictures land at -180, 0
    // and 180, two at -90 and 90, one at 0.
    at.x = (static_cast<float>(k) - (static_cast<float>(shown.size()) - 1) / 2) * slotSpacing;
    shown[k]->transform().SetAnchoredPosition(at);
  }
  // The callbacks use this, so the cell holds both subscriptions in members.
  hasRecieveSub_ = d.HasRecieve().Subscribe([this](const bool& received) {
    if (tick) tick->SetActive(received);
  });
  todaySub_ = d.CurrentDayRecieved().Subscribe([this](const bool& today) {
    if (todayMark) todayMark->SetActive(today);
  });
}

TAVORO_COMPONENT(SpecialDailyGiftInstance, "DailyInstanceAbstract") {
  t.Field("iconSecond", &SpecialDailyGiftInstance::iconSecond);
  t.Field("numberIconBomb", &SpecialDailyGiftInstance::numberIconBomb);
  t.Field("numberIconHint", &SpecialDailyGiftInstance::numberIconHint);
  t.Field("slotSpacing", &SpecialDailyGiftInstance::slotSpacing);
  t.Field("todayMark", &SpecialDailyGiftInstance::todayMark);
}

}  // namespace Tavoro
