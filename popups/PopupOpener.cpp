/*
 * Activates the popup set in its field, or logs a warning with its own object's name when none is
 * set.
 */
#include "popups/PopupOpener.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

void PopupOpener::Open() {
  if (!popup) {
    spdlog::warn("PopupOpener on {}: no popup to open", gameObject()->name());
    return;
  }
  popup->SetActive(true);
}

TAVORO_COMPONENT(PopupOpener, "") {
  t.Field("popup", &PopupOpener::popup);
  t.Method("Open", &PopupOpener::Open);
}

}  // namespace Tavoro
