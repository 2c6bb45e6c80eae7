#include "screens/LoadingPopup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"
#include "popups/EffectAnimButtons.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"

namespace Tavoro {

std::string LoadingPopup::Label(float barValue) {
  // Truncated, so the label reads 100 only once the bar is really full.
  const int whole = std::clamp(static_cast<int>(std::floor(barValue * 100.0f + 1e-4f)), 0, 100);
  return "Loading " + std::to_string(whole);
}

void LoadingPopup::Awake() {
  spdlog::info("Awake LoadingPopup");
  PopupBase::Awake();
  if (btnPlay) {
    btnPlay->AddListener([this] { ClickPlay(); });
    btnPlay->gameObject()->SetActive(false);
  }
}

void LoadingPopup::Start() {
  spdlog::info("Start LoadingPopup");
  if (!isLoading) PopupBase::Start();
}

void LoadingPopup::Show(float value) {
  if (progress) progress->SetValue(value);
  if (loading) loading->SetText(Label(value));
}

void LoadingPopup::LoadingAsync(std::function<void()> cb) {
  isLoading = true;
  gameObject()->SetActive(true);
  t_ = 0;
  Show(0);
  // The first step runs on the next frame: the frame that made the popup does not count.
  World::Current().scheduler().EveryFrame(lifetime(), [this, cb = std::move(cb)]() mutable {
    if (t_ >= 2.0f) {
      if (cb) cb();
      isLoading = false;
      return false;
    }
    const float dt = Time::deltaTime();
    t_ += t_ < 1.5f ? dt : dt * 0.25f;
    Show(std::min(BarValue(t_), 1.0f));
    return true;
  });
}

void LoadingPopup::OfferPlay() {
  if (!btnPlay) return;
  // The full bar has said all it can; the button takes its place.
  if (progress) progress->gameObject()->SetActive(false);
  btnPlay->gameObject()->SetActive(true);
  for (auto* effect : btnPlay->gameObject()->GetComponents<BaseEffectAnimButton>()) effect->HandleAnim(true);
}

void LoadingPopup::ClickPlay() {
  if (playing_) return;
  auto* transition = ScreenTransition::Singleton();
  if (!transition) {
    SwitchScene::LoadGameplay();
    return;
  }
  playing_ = true;
  transition->SwitchScreen([] { SwitchScene::LoadGameplay(); });
  // Back to a working button when the level could not be loaded either.
  ScreenTransition::WhenSwitchEnds(lifetime(), [this] { playing_ = false; });
}

TAVORO_COMPONENT(LoadingPopup, "PopupBase") {
  t.Field("progress", &LoadingPopup::progress);
  t.Field("loading", &LoadingPopup::loading);
  t.Field("btnPlay", &LoadingPopup::btnPlay);
}

}  // namespace Tavoro
