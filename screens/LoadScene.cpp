/*
 * Drives the boot screen from its first frame to the next scene. Start reads one stored flag and
 * launches one of two coroutines, the loading bar or the intro. Each asks for its templates in the
 * background, waits on shared done flags, places the objects and hands over a callback that leaves
 * the screen. Both exits go through the screen overlay when there is one and run directly
 * otherwise. A template that cannot be loaded does not hold up the start: the bar is skipped, or
 * the intro gives way to the level.
 */
#include "screens/LoadScene.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Device.h"
#include "messages/IntroScreenMessage.h"
#include "screens/ExtensionMethod.h"
#include "screens/LoadingPopup.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

void LoadScene::Awake() {
  // Template and table loads then take less of each frame, so the splash and the bar stay smooth.
  World::Current().resources().SetBackgroundPriority(Resources::Priority::BelowNormal);
}

void LoadScene::Start() {
  auto& data = GameData::Instance();
  Device::SetSleepTimeout(Device::kNeverSleep);
  data.StartPlayDayCount();
  Analytics::SetUserProperty("app_remove", std::to_string(data.CurrentLevelPlay().Value()));
  // Bound to this component's lifetime, so no music starts if the boot screen is gone within the
  // second.
  World::Current().scheduler().After(1.0, lifetime(), [] {
    if (auto* sound = SoundManager::singleton()) sound->PlayMusic("home_sound", true, 1);
    GameData::Instance();
  });
  auto& store = data.Store();
  const int playIntro = store.GetInt(GameData::kPlayIntro, 0);
  // Like every stored value, the key exists from its first read on.
  store.SetInt(GameData::kPlayIntro, playIntro);
  // Only a stored 1 takes the loading road; a missing key reads as 0 and plays the intro.
  StartCoroutine(playIntro == 1 ? LoadingRoad() : IntroRoad());
}

// Prefers a root node of the boot screen's own scene, so another loaded scene's camera is taken
// only when this one has none. May return null.
GameObject* LoadScene::Camera() const {
  if (Scene* own = gameObject()->scene())
    if (GameObject* cam = own->FindRoot("Camera")) return cam;
  return World::Current().FindObject("Camera");
}

// The result and the flag are shared pointers because the load can finish after the waiting
// coroutine was dropped; the callback then still writes to live memory. The slot is filled before
// the flag turns true, so a waiter that sees the flag also sees the template. A missing path sets
// the flag too, otherwise the waiter would never wake.
void LoadScene::LoadTemplate(const char* path, std::shared_ptr<std::shared_ptr<Prefab>> slot, std::shared_ptr<bool> done) {
  auto& res = World::Current().resources();
  if (!res.Exists(path)) {
    spdlog::error("Boot: the template {} is missing; the start goes on without it", path);
    *done = true;
    return;
  }
  res.LoadAsync<Prefab>(path, [slot, done](std::shared_ptr<Prefab> p) {
    *slot = std::move(p);
    *done = true;
  });
}

void LoadScene::DestroyLogo() {
  if (!logo) return;
  GameObject::Destroy(logo);
  logo = nullptr;
}

Routine LoadScene::LoadingRoad() {
  auto prefab = std::make_shared<std::shared_ptr<Prefab>>();
  auto done = std::make_shared<bool>(false);
  LoadTemplate(pathLoading, prefab, done);
  co_await WaitFrames{2};
  // The raw pointer stays valid during the wait because the owning shared pointer lives in this
  // coroutine's frame.
  bool* ready = done.get();
  co_await WaitUntil{[ready] { return *ready; }};
  auto& world = World::Current();
  GameObject* made = *prefab ? world.Instantiate(**prefab, gameObject()) : nullptr;
  loading_ = made ? made->GetComponent<LoadingPopup>() : nullptr;
  if (made && !loading_) spdlog::error("Boot: {} has no LoadingPopup; the start goes on without the bar", pathLoading);
  // Covers both a template that did not load and one without the component. loading_ is null here,
  // so OnLoadingFull runs without a popup to remove.
  if (!loading_) {
    if (made) GameObject::Destroy(made);
    OnLoadingFull();
    co_return;
  }
  ExtensionMethod::SetUiObjectRuntime(made, gameObject());
  loadingLife_ = loading_->lifetime();
  loading_->LoadingAsync([this] { OnLoadingFull(); });
  // Last, so the splash stays up until the bar stands in its place; the early return above leaves
  // it up.
  DestroyLogo();
}

// Reached when the bar is full, or at once when there is no bar. The action may run later, under
// the cover, so it captures copies instead of this, and pairs the popup pointer with its lifetime
// to tell whether the pointer may still be used.
void LoadScene::OnLoadingFull() {
  auto* transition = ScreenTransition::Singleton();
  const bool load = autoLoadSceneWhenStart;
  LoadingPopup* popup = loading_;
  Lifetime popupLife = loadingLife_;
  auto action = [load, popup, popupLife] {
    if (!load) return;
    auto& world = World::Current();
    if (world.resources().Exists(std::string("Scenes/") + SwitchScene::kHome)) {
      SwitchScene::LoadHome();
      if (popup && !popupLife.expired()) GameObject::Destroy(popup->gameObject());
    } else if (popup && !popupLife.expired()) {
      // The engine logs the missing screen and keeps this one; the bar stays and offers play.
      SwitchScene::LoadHome();
      // The action runs inside the switch, which still counts as running, so the button appears
      // only after the overlay has begun to uncover.
      ScreenTransition::WhenSwitchEnds(popupLife, [popup] { popup->OfferPlay(); });
    } else {
      spdlog::error("Boot: neither the home screen nor the loading screen can be shown; starting the level");
      SwitchScene::LoadGameplay();
    }
  };
  if (!transition) {
    action();
    return;
  }
  transition->SwitchScreen(action);
}

void LoadScene::LoadIntroUiController(const std::shared_ptr<Prefab>& asyncObject) {
  if (!asyncObject) return;
  GameObject* box = World::Current().Instantiate(*asyncObject, gameObject());
  ExtensionMethod::SetUiObjectRuntime(box, gameObject());
}

Routine LoadScene::IntroRoad() {
  auto anim = std::make_shared<std::shared_ptr<Prefab>>();
  auto box = std::make_shared<std::shared_ptr<Prefab>>();
  auto animDone = std::make_shared<bool>(false);
  auto boxDone = std::make_shared<bool>(false);
  LoadTemplate(pathAnimIntro, anim, animDone);
  LoadTemplate(pathIntroBoxUI, box, boxDone);
  co_await WaitFrames{2};
  bool* a = animDone.get();
  bool* b = boxDone.get();
  // Both flags must be true, whichever load ends first; a failed load also counts as done and is
  // sorted out by the null check below.
  co_await WaitUntil{[a, b] { return *a && *b; }};
  if (!*anim || !*box) {
    // Half an intro would wait for a continue button that is not there: straight to the level.
    spdlog::error("Boot: the intro cannot be played; starting the first level");
    GoToGameplay();
    co_return;
  }
  LoadIntroUiController(*box);
  GameObject* cam = Camera();
  if (!cam) spdlog::error("Boot: no node Camera for the intro; it is placed at the scene root");
  GameObject* intro = World::Current().Instantiate(**anim, cam);
  ExtensionMethod::SetObjectInCamRuntime(intro, cam);
  spdlog::info("Complete Load AnimIntro");
  IntroScreenMessage message;
  message.cb = [this] { GoToGameplay(); };
  // Published after the box and the animation are placed, so that listeners created with them can
  // already receive it. The message carries the way out of the intro in cb.
  MessageBus::Default().Publish(message);
  DestroyLogo();
}

void LoadScene::GoToGameplay() {
  const bool load = autoLoadSceneWhenStart;
  auto action = [load] {
    if (load) SwitchScene::LoadGameplay();
  };
  if (auto* transition = ScreenTransition::Singleton())
    transition->SwitchScreen(action);
  else
    action();
}

void LoadScene::TryToLoadFromResourceSetUI() {
  GameObject* made = World::Current().Instantiate(pathFileResoucre, gameObject());
  ExtensionMethod::SetUiObjectRuntime(made, gameObject());
}

void LoadScene::TryToLoadFromResourceSetCam() {
  GameObject* cam = Camera();
  GameObject* made = World::Current().Instantiate(pathFileResoucreForCam, cam);
  ExtensionMethod::SetObjectInCamRuntime(made, cam);
}

void LoadScene::ClearResourceUnuse() { World::Current().resources().UnloadUnused(); }

TAVORO_COMPONENT(LoadScene, "") {
  t.Field("autoLoadSceneWhenStart", &LoadScene::autoLoadSceneWhenStart);
  t.Field("logo", &LoadScene::logo);
  t.Field("pathFileResoucre", &LoadScene::pathFileResoucre);
  t.Field("pathFileResoucreForCam", &LoadScene::pathFileResoucreForCam);
  t.Method("TryToLoadFromResourceSetUI", &LoadScene::TryToLoadFromResourceSetUI);
  t.Method("TryToLoadFromResourceSetCam", &LoadScene::TryToLoadFromResourceSetCam);
  t.Method("ClearResourceUnuse", &LoadScene::ClearResourceUnuse);
}

}  // namespace Tavoro
