/*
 * Follows ShowPopupTutorialMessage from Start on, after the popup's own start step has run. The
 * subscription outlasts hiding, so a later message with text brings the box back, its text set
 * before it appears.
 */
#include "gameplay/ShowPopupTutorialContentUI.h"

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "messages/ShowPopupTutorialMessage.h"

namespace Tavoro {

void ShowPopupTutorialContentUI::Start() {
  PopupBase::Start();
  AddTo(MessageBus::Default().Receive<ShowPopupTutorialMessage>([this](const ShowPopupTutorialMessage& m) {
    if (m.content.empty()) {
      gameObject()->SetActive(false);
      return;
    }
    if (content) content->text = m.content;
    gameObject()->SetActive(true);
  }));
}

TAVORO_COMPONENT(ShowPopupTutorialContentUI, "PopupBase") { t.Field("content", &ShowPopupTutorialContentUI::content); }

}  // namespace Tavoro
