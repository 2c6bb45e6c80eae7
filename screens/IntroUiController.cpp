/*
 * Shows the intro's lines in a box, driven by messages from the intro and by the player's taps.
 * One message stores a line, another starts typing it, and the one sent at the clip's end
 * completes the typing and names the intro to continue. Taps go back to that intro through
 * Intro(), which checks its lifetime before handing out the pointer. Update watches the same intro
 * and clears the box away when it has ended or is gone.
 */
#include "screens/IntroUiController.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/UiTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TextTween.h"
#include "engine/ui/UiComponents.h"
#include "messages/IntroBoxDialogMessage.h"
#include "messages/IntroContentBoxDialogMessage.h"
#include "messages/IntroContentBtnContinueMessage.h"
#include "messages/IntroScreenMessage.h"
#include "messages/IntroUIControllerMessage.h"
#include "popups/EffectAnimButtons.h"
#include "screens/IntroScreen.h"

namespace Tavoro {

float IntroUiController::TypingDuration(const std::string& line) {
  // Characters the player reads: rich-text tags take no time.
  const float n = static_cast<float>(TextTween::CountVisibleCharacters(line));
  // A line of 10 characters gives 0.5 and is raised to 1 s, 40 give 2 s, and 100 give 5, cut to 4
  // s.
  return std::clamp(n * 0.05f, 1.0f, 4.0f);
}

void IntroUiController::Awake() {
  auto& bus = MessageBus::Default();
  AddTo(bus.Receive<IntroScreenMessage>([this](const IntroScreenMessage&) {
    spdlog::info("IntroScreenMessage");
    active = true;
    gameObject()->SetActive(true);
    if (btnSkip) btnSkip->SetActive(true);
    // The intro placed with this box; kept to follow its end (Escape or Skip).
    if (auto* found = World::Current().FindObjectOfType<IntroScreen>(true)) {
      watched_ = found;
      watchedLife_ = found->lifetime();
    }
  }));
  // Only stores the line and its typing time; Type() reads both when the box message arrives. The
  // content message therefore has to come first, or the previous line is typed again.
  AddTo(bus.Receive<IntroContentBoxDialogMessage>([this](const IntroContentBoxDialogMessage& m) {
    duration = TypingDuration(m.content);
    _content = m.content;
  }));
  AddTo(bus.Receive<IntroBoxDialogMessage>([this](const IntroBoxDialogMessage&) { Type(); }));
  AddTo(bus.Receive<IntroContentBtnContinueMessage>([this](const IntroContentBtnContinueMessage& m) {
    if (btnContinueTxt) btnContinueTxt->SetText(m.content);
  }));
  AddTo(bus.Receive<IntroUIControllerMessage>([this](const IntroUIControllerMessage& m) {
    ShowWholeLine();
    introScreen = m.introScreen;
    if (m.introScreen) {
      watched_ = m.introScreen;
      watchedLife_ = m.introScreen->lifetime();
    }
  }));
  if (btnContinue) btnContinue->SetActive(false);
  if (boxDialog) boxDialog->SetActive(false);
  if (btnSkip) btnSkip->SetActive(false);
  PopupBase::Awake();
}

void IntroUiController::Start() {
  // When the start message came before this step, the base start step is skipped so that the box
  // stays shown.
  if (!active) PopupBase::Start();
}

void IntroUiController::Type() {
  if (!content) return;
  content->SetText("");
  if (boxDialog) boxDialog->SetActive(true);
  // An earlier typing still running would go on writing its own line into the same text.
  if (tweener) tweener->Kill(false);
  tweener = Tw::TypeText(content, _content, duration)->SetEase(ease)->SetLoops(loop)->OnComplete([this, life = lifetime()] {
    // The lifetime is held by value and tested first, because the tween may finish after this
    // component is gone and btnContinue is a member of it.
    if (life.expired() || !btnContinue) return;
    btnContinue->SetActive(true);
    for (auto& c : btnContinue->components())
      if (auto* effect = dynamic_cast<IAnimSomeObjectEffect*>(c.get())) effect->Open();
  });
}

void IntroUiController::ShowWholeLine() {
  // Completing the typing shows the whole line and the continue button, and stops the typing
  // from writing a shorter beginning over it.
  if (tweener && tweener->IsActive())
    tweener->Complete();
  else if (content)
    content->SetText(_content);
}

void IntroUiController::ClickBox() {
  // A tap after the line is complete does nothing here; only the continue button moves the intro
  // on.
  if (tweener && tweener->IsActive()) ShowWholeLine();
}

IntroScreen* IntroUiController::Intro() const {
  // The intro removes itself a second after its end; a late tap must not reach it.
  return watchedLife_.expired() ? nullptr : watched_;
}

void IntroUiController::ClickContinue() {
  // After the last clip this call ends the intro, so its callback runs inside the tap, before the
  // box is hidden.
  if (auto* intro = Intro()) intro->ClickToNext();
  if (btnContinue) btnContinue->SetActive(false);
  if (boxDialog) boxDialog->SetActive(false);
}

void IntroUiController::ClickSkip() {
  if (auto* intro = Intro()) intro->Skip();
  Hide();
}

void IntroUiController::Hide() {
  // Killed before the buttons are hidden: a typing left to finish would bring the continue button
  // back through its completion step.
  if (tweener) tweener->Kill(false);
  if (btnContinue) btnContinue->SetActive(false);
  if (boxDialog) boxDialog->SetActive(false);
  if (btnSkip) btnSkip->SetActive(false);
}

void IntroUiController::Update() {
  if (!active || !watched_) return;
  // The lifetime test must stay on the left, since HasEnded() may be called only on an intro that
  // still exists.
  if (watchedLife_.expired() || watched_->HasEnded()) {
    Hide();
    // Clearing the pointer makes the hiding happen once per intro; the next start message sets it
    // again.
    watched_ = nullptr;
    introScreen = nullptr;
  }
}

TAVORO_COMPONENT(IntroUiController, "PopupBase") {
  t.Field("btnContinue", &IntroUiController::btnContinue);
  t.Field("boxDialog", &IntroUiController::boxDialog);
  t.Field("content", &IntroUiController::content);
  t.Field("btnContinueTxt", &IntroUiController::btnContinueTxt);
  t.Field("duration", &IntroUiController::duration);
  t.Field("loop", &IntroUiController::loop);
  t.Field("ease", &IntroUiController::ease);
  t.Field("btnSkip", &IntroUiController::btnSkip);
  t.Method("ClickContinue", &IntroUiController::ClickContinue);
  t.Method("ClickSkip", &IntroUiController::ClickSkip);
  t.Method("ClickBox", &IntroUiController::ClickBox);
}

}  // namespace Tavoro
