/*
 * Swaps the booster button's picture when a BombChangeIconMessage arrives, and pops it if the
 * picture is a different one.
 */
#include "gameplay/BombBtn.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/ui/UiComponents.h"
#include "messages/BombChangeIconMessage.h"

namespace Tavoro {

void BombBtn::Start() {
  AddTo(MessageBus::Default().Receive<BombChangeIconMessage>([this](const BombChangeIconMessage& m) {
    if (!icon) return;
    auto next = m.hint ? hintIcon : bombIcon;
    // Compared before SetSprite, which would make the two equal; a repeated message therefore
    // causes no pop.
    const bool changed = icon->sprite != next;
    icon->SetSprite(next);
    // A new icon pops so the player notices the booster changed its job.
    if (changed && icon->gameObject()->activeInHierarchy()) {
      // Starts from full size, so a change during a running pop does not build on a stretched
      // icon.
      icon->gameObject()->transform().SetLocalScale({1, 1, 1});
      Tw::PunchScale(icon->gameObject(), {0.3f, 0.3f, 0}, 0.4f, 6, 0.6f);
    }
  }));
}

}  // namespace Tavoro

using Tavoro::BombBtn;
TAVORO_COMPONENT(BombBtn, "") {
  t.Field("icon", &BombBtn::icon);
  t.Field("bombIcon", &BombBtn::bombIcon);
  t.Field("hintIcon", &BombBtn::hintIcon);
}
