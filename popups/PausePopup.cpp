/*
 * Handles the pause menu: the toggles write straight to the profile's sound and music values, and
 * the leaving buttons go through Leave. Leave hands out the transition at most once per switch, so
 * replay, level map and home share one latch and cannot start two switches. Going home differs
 * from the other two, as it loads the next screen before dropping this one.
 */
#include "popups/PausePopup.h"

#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"

namespace Tavoro {

namespace {
// Does nothing when the home scene is not loaded.
void SetHomeRootsActive(bool active) {
  if (Scene* home = World::Current().GetSceneByName(SwitchScene::kHome))
    for (GameObject* root : home->GetRootGameObjects()) root->SetActive(active);
}
}  // namespace

void PausePopup::OnEnable() {
  // No opening motion here, unlike the other popups.
  RefreshIcons();
}

// Reads the stored values on every opening and after every toggle, so the icons follow the profile
// rather than a copy. Each on/off pair shows exactly one icon when both are set.
void PausePopup::RefreshIcons() {
  auto& profile = GameData::Instance();
  const bool sound = profile.Sound().Value();
  const bool music = profile.Music().Value();
  if (OnSound) OnSound->SetActive(sound);
  if (OffSound) OffSound->SetActive(!sound);
  if (OnMusic) OnMusic->SetActive(music);
  if (OffMusic) OffMusic->SetActive(!music);
}

void PausePopup::ClickResume() { ClickClose(); }

void PausePopup::ClickSound() {
  auto& sound = GameData::Instance().Sound();
  sound.SetValue(!sound.Value());
  RefreshIcons();
}

void PausePopup::ClickMusic() {
  auto& music = GameData::Instance().Music();
  music.SetValue(!music.Value());
  RefreshIcons();
}

// Returns null while a switch runs or when there is no transition; callers must then do nothing.
// The latch is set only after the transition is found, so a failed press does not block the next.
ScreenTransition* PausePopup::Leave() {
  if (leaving_) return nullptr;
  auto* t = ScreenTransition::Singleton();
  if (!t) return nullptr;
  leaving_ = true;
  // Bound to this popup's lifetime, since the switch usually takes the popup away before it ends.
  ScreenTransition::WhenSwitchEnds(lifetime(), [this] { leaving_ = false; });
  return t;
}

void PausePopup::ClickReplay() {
  if (auto* t = Leave()) t->SwitchScreen([] { SwitchScene::LoadGameplay(); });
}

void PausePopup::ClickLevel() {
  if (auto* t = Leave()) t->SwitchScreen([] { SwitchScene::LoadLevel(); });
}

void PausePopup::ClickHome() {
  auto* t = Leave();
  // The first callback loads the home scene beside the game, the last hides its roots while the
  // game is still there, and the middle one swaps the two.
  if (!t) return;
  // The callbacks outlive this popup (it goes with "Gameplay"), so they hold nothing of it.
  t->SwitchScreenPreload([] { return SwitchScene::LoadHomeAsyncMulti(); },
                         [] {
                           // Without a home screen to go to, the game screen stays (the load has said why).
                           if (!World::Current().GetSceneByName(SwitchScene::kHome)) return;
                           // Reached only with a home scene present, so the player is not left
                           // without a screen.
                           World::Current().UnloadSceneAsync(SwitchScene::kGameplay);
                           SetHomeRootsActive(true);
                         },
                         [] { SetHomeRootsActive(false); });
}

TAVORO_COMPONENT(PausePopup, "PopupBase") {
  t.Field("OnSound", &PausePopup::OnSound);
  t.Field("OffSound", &PausePopup::OffSound);
  t.Field("OnMusic", &PausePopup::OnMusic);
  t.Field("OffMusic", &PausePopup::OffMusic);
  t.Method("ClickResume", &PausePopup::ClickResume);
  t.Method("ClickSound", &PausePopup::ClickSound);
  t.Method("ClickMusic", &PausePopup::ClickMusic);
  t.Method("ClickReplay", &PausePopup::ClickReplay);
  t.Method("ClickLevel", &PausePopup::ClickLevel);
  t.Method("ClickHome", &PausePopup::ClickHome);
}

}  // namespace Tavoro
