/*
 * Shows a short line of text that fades in, holds and fades out. Show publishes a ToastMessage,
 * the subscription made in Awake hands it to Begin, and Update works out the opacity from the
 * elapsed time until the panel is hidden.
 */
#include "popups/Toast.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"
#include "messages/ToastMessage.h"

namespace Tavoro {

TAVORO_COMPONENT(Toast, "") {
  t.Field("panel", &Toast::panel);
  t.Field("background", &Toast::background);
  t.Field("label", &Toast::label);
  t.Field("seconds", &Toast::seconds);
}

void Toast::Show(const std::string& text, float seconds) {
  auto& bus = MessageBus::Default();
  // A toast made here must have subscribed in its Awake by the time of the Publish below, or this
  // text reaches nobody.
  if (bus.SubscriberCount<ToastMessage>() == 0 && World::HasCurrent()) {
    World& world = World::Current();
    if (GameObject* made = world.Instantiate(kPrefab, nullptr)) world.DontDestroyOnLoad(made);
    else spdlog::warn("{} is missing: \"{}\" goes unseen", kPrefab, text);
  }
  bus.Publish(ToastMessage{text, seconds});
}

void Toast::Awake() {
  // The designed colours are saved before any fade changes them. SetAlpha multiplies their alphas,
  // so a half-transparent background peaks at half.
  if (background) backgroundColor_ = background->color;
  if (label) {
    labelColor_ = label->color;
    outlineColor_ = label->outlineColor;
  }
  if (panel) panel->SetActive(false);
  AddTo(MessageBus::Default().Receive<ToastMessage>([this](const ToastMessage& m) { Begin(m); }));
}

std::string Toast::Showing() const { return showing_ && label ? label->text : std::string(); }

void Toast::Begin(const ToastMessage& message) {
  if (label) label->text = message.text;
  // Zero or less selects the component's own time, which is how Show's default of 0 works.
  duration_ = message.seconds > 0 ? message.seconds : seconds;
  elapsed_ = 0;
  showing_ = true;
  if (panel) {
    panel->SetActive(true);
    panel->SetAsLastSibling();
  }
  SetAlpha(0);
}

void Toast::SetAlpha(float a) {
  if (background) background->color.a = backgroundColor_.a * a;
  if (label) {
    label->color.a = labelColor_.a * a;
    label->outlineColor.a = outlineColor_.a * a;
  }
}

void Toast::Update() {
  if (!showing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  const float total = duration_ + 2 * kFadeSeconds;
  if (elapsed_ >= total) {
    showing_ = false;
    if (panel) panel->SetActive(false);
    return;
  }
  // For 2.2 seconds the total is 2.6: alpha is 0.5 at 0.1 s, capped at 1 in between, and 0.5 again
  // at 2.5 s.
  SetAlpha(std::min({1.0f, elapsed_ / kFadeSeconds, (total - elapsed_) / kFadeSeconds}));
}

}  // namespace Tavoro
