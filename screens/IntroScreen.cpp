/*
 * Plays a list of animator states one after another and runs a callback when they are done. An
 * IntroScreenMessage brings the callback to Begin, and ClickToNext then moves from clip to clip
 * until End. Events in the clips publish lines for the dialog box; at a clip's end,
 * complete_animation either hands this object to the box, whose continue button calls ClickToNext,
 * or advances by itself. Once End has set ended_, further advances and skips do nothing.
 */
#include "screens/IntroScreen.h"

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInput.h"
#include "messages/IntroBoxDialogMessage.h"
#include "messages/IntroContentBoxDialogMessage.h"
#include "messages/IntroContentBtnContinueMessage.h"
#include "messages/IntroScreenMessage.h"
#include "messages/IntroUIControllerMessage.h"
#include "screens/IntroUiController.h"

namespace Tavoro {

void IntroScreen::Awake() {
  spdlog::info("IntroScreen Awake method");
  AddTo(MessageBus::Default().Receive<IntroScreenMessage>([this](const IntroScreenMessage& m) { Begin(m.cb); }));
  AddTo(UiInput::OnKey([this](const std::string& key) {
    if (key != "Escape" || !intro) return false;
    Skip();
    return true;
  }));
  PopupBase::Awake();
  if (!animator) animator = GetComponent<Animator>();
}

void IntroScreen::Start() {
  if (!intro) PopupBase::Start();
}

void IntroScreen::Begin(const std::function<void()>& cb) {
  gameObject()->SetActive(true);
  // Runs before the callback is stored: with no playable state, End is reached inside this call,
  // and the check below runs the callback instead.
  ClickToNext();
  intro = !ended_;
  completeAnim = cb;
  // An intro with nothing to play has ended before the callback was known.
  if (ended_ && completeAnim) std::exchange(completeAnim, nullptr)();
}

void IntroScreen::ClickToNext() {
  if (ended_) return;
  // From its default of -1, the first call plays entry 0; with three names, the fourth call makes
  // count 3 and falls through to End.
  count += 1;
  // A continue tapped before the clip's end leaves that clip's line behind: the next clip waits
  // only if it shows a line of its own.
  hasContent = false;
  if (count >= 0 && count < static_cast<int>(nameAnim.size())) {
    const std::string& state = nameAnim[static_cast<size_t>(count)];
    if (animator) animator->Play(state, -1, 0);
    // A state that did not start is passed over by calling this method again, so one bad name
    // costs one clip. Without an animator, each name fails in turn and the intro ends at once.
    if (!animator || animator->CurrentState() != state) {
      spdlog::error("IntroScreen: state {} cannot be played; the intro moves on", state);
      ClickToNext();
      return;
    }
    playing_ = state;
    reported_ = false;
    overrun_ = 0;
    return;
  }
  End();
}

void IntroScreen::Skip() {
  if (ended_) return;
  spdlog::info("IntroScreen: skipped");
  // The increment in ClickToNext must leave the range: with three names count becomes 2, then 3,
  // and End runs.
  count = static_cast<int>(nameAnim.size()) - 1;
  hasContent = false;
  ClickToNext();
}

void IntroScreen::End() {
  // Set before the callback runs, so a skip or advance made from inside it returns early.
  ended_ = true;
  intro = false;
  reported_ = true;
  // Runs once: a late tap or key after the end must not switch screens twice.
  if (completeAnim) std::exchange(completeAnim, nullptr)();
  GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
  GameObject* self = gameObject();
  World::Current().scheduler().After(1.0, lifetime(), [self] { GameObject::Destroy(self); });
}

void IntroScreen::HasDialogWithContent(const std::string& content) {
  MessageBus::Default().Publish(IntroContentBoxDialogMessage{content});
  hasContent = true;
}

void IntroScreen::ShowBoxDialog() { MessageBus::Default().Publish(IntroBoxDialogMessage{}); }

void IntroScreen::NameBtnContinue(const std::string& content) { MessageBus::Default().Publish(IntroContentBtnContinueMessage{content}); }

void IntroScreen::complete_animation() {
  // Must come first: ClickToNext clears it for the next clip, and setting it afterwards would keep
  // Update from timing that clip.
  reported_ = true;
  if (hasContent) {
    MessageBus::Default().Publish(IntroUIControllerMessage{true, this});
  } else if (intro) {
    hasContent = false;
    ClickToNext();
    return;
  }
  hasContent = false;
}

void IntroScreen::Update() {
  // A clip whose end event is missing would leave the player on a still picture for ever.
  if (!intro || reported_ || !animator) return;
  if (animator->NormalizedTime() < 1) return;
  // With frames of 0.2 s and the default grace of 0.5, the third frame past the end (0.6) reports
  // the clip.
  overrun_ += Time::deltaTime();
  if (overrun_ < missingEndGrace) return;
  spdlog::error("IntroScreen: state {} ended without complete_animation; treating it as ended", playing_);
  complete_animation();
}

TAVORO_COMPONENT(IntroScreen, "AnimHandler") {
  t.Field("nameAnim", &IntroScreen::nameAnim);
  t.Field("count", &IntroScreen::count);
  t.Field("introUiController", &IntroScreen::introUiController);
  t.Field("missingEndGrace", &IntroScreen::missingEndGrace);
  t.Method("ClickToNext", &IntroScreen::ClickToNext);
  t.Method("Skip", &IntroScreen::Skip);
  t.Method("HasDialogWithContent", &IntroScreen::HasDialogWithContent);
  t.Method("ShowBoxDialog", &IntroScreen::ShowBoxDialog);
  t.Method("NameBtnContinue", &IntroScreen::NameBtnContinue);
  t.Method("walk_step", &IntroScreen::walk_step);
}

}  // namespace Tavoro
