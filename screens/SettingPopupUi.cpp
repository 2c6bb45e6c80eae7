/*
 * Shows the player's settings as pairs of on and off icons and carries out the popup's buttons. A
 * toggle flips the value held by the profile or the accessibility preferences, then redraws the
 * icons from those sources, so the popup keeps no copy of its own. The social buttons log an event
 * with the play day, hand over to the social services and, for login and share, record the reward
 * flag later on a timer bound to this object.
 */
#include "screens/SettingPopupUi.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/AccessibilityPrefs.h"
#include "data/FreeGiftStore.h"
#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"
#include "services/config/Endpoints.h"
#include "services/social/FacebookManager.h"
#include "services/social/SocialPages.h"

namespace Tavoro {

namespace {
int PlayDay() { return GameData::Instance().CurrentDay().Value().currentDay; }

// Goes through SetValue, the reactive value's own setter, so the change is made in the profile
// itself and not in a local copy.
void Toggle(ReactiveValue<bool>& setting) { setting.SetValue(!setting.Value()); }

// Exactly one of the two icons is active when both are set: true shows on and hides off. A null
// icon is skipped.
void Show(GameObject* on, GameObject* off, bool value) {
  if (on) on->SetActive(value);
  if (off) off->SetActive(!value);
}
}  // namespace

FacebookManager* SettingPopupUi::facebookManager() const { return FacebookManager::Find(); }

// The icons are refreshed before the base class opens the popup, so they are already right when it
// appears; settings may have changed while it was hidden. The sound is held back until Start has
// run once.
void SettingPopupUi::OnEnable() {
  RefreshIcons();
  PopupBase::OnEnable();
  if (!started_) return;
  if (auto* sm = SoundManager::singleton()) sm->PlaySound(openSound);
}

void SettingPopupUi::Start() {
  PopupBase::Start();
  started_ = true;
}

// Redraws all six pairs from the stored values, whichever one changed, so calling it again is
// harmless.
void SettingPopupUi::RefreshIcons() {
  auto& profile = GameData::Instance();
  Show(OnSound, OffSound, profile.Sound().Value());
  Show(OnMusic, OffMusic, profile.Music().Value());
  Show(OnVibrate, OffVibrate, profile.Vibrate().Value());
  Show(OnColorVision, OffColorVision, AccessibilityPrefs::ColorVisionMode());
  Show(OnLargeText, OffLargeText, AccessibilityPrefs::LargeText());
  Show(OnReducedMotion, OffReducedMotion, AccessibilityPrefs::ReducedMotion());
}

// Changes only the setting and the icons; it gives the sound manager no order of its own.
void SettingPopupUi::ClickSound() {
  Toggle(GameData::Instance().Sound());
  RefreshIcons();
}

void SettingPopupUi::ClickMusic() {
  Toggle(GameData::Instance().Music());
  RefreshIcons();
}

void SettingPopupUi::ClickVibrate() {
  Toggle(GameData::Instance().Vibrate());
  RefreshIcons();
}

// These preferences are a getter and setter pair rather than a reactive value, so Toggle does not
// fit and the flip is a read followed by a write.
void SettingPopupUi::ClickColorVision() {
  AccessibilityPrefs::SetColorVisionMode(!AccessibilityPrefs::ColorVisionMode());
  RefreshIcons();
}

void SettingPopupUi::ClickLargeText() {
  AccessibilityPrefs::SetLargeText(!AccessibilityPrefs::LargeText());
  RefreshIcons();
}

void SettingPopupUi::ClickReducedMotion() {
  AccessibilityPrefs::SetReducedMotion(!AccessibilityPrefs::ReducedMotion());
  RefreshIcons();
}

// The event and the timer do not depend on a social service being present or on the login's
// result. The timer starts at the press, not when the login returns.
void SettingPopupUi::ClickFacebook() {
  Analytics::LogEvent("setting_btt_loginfb_day_", PlayDay());
  SocialPages::LogInThenOpen(facebookManager(), Endpoints::Current().makerPage, "maker's page");
  // Whatever the login does: the press itself is what the free-coins popup rewards.
  World::Current().scheduler().After(kLogginFlagSeconds, lifetime(), [] {
    auto& store = GameData::Instance().Store();
    // Only 0 becomes 1, so a value already moved on from 0 is not set back, and repeated presses
    // change nothing more.
    if (store.GetInt("LogginFb", 0) == 0) store.SetInt("LogginFb", 1);
  });
}

void SettingPopupUi::ClickShare() {
  Analytics::LogEvent("setting_btt_share_day_", PlayDay());
  FacebookManager* fb = facebookManager();
  // Checked after the event is logged, so the press is counted even when nothing can be shared.
  if (!fb) {
    spdlog::warn("No social network service on this screen: nothing is shared");
    return;
  }
  // The share can finish long after the press, so the callback holds the lifetime instead of this
  // and gives up if the popup is destroyed. The same lifetime then guards the one-second timer, so
  // leaving in that second also drops the record.
  auto life = lifetime();
  fb->Share([life] {
    if (life.expired()) return;
    World::Current().scheduler().After(kShareRecordSeconds, life, [] { FreeGiftStore::MarkUsed(FreeGiftStore::kShareFBFreeGift); });
  });
}

void SettingPopupUi::ClickRate() {
  Analytics::LogEvent("setting_btt_rate_day_", PlayDay());
  SocialPages::Open(Endpoints::Current().storePage, "store page");
}

void SettingPopupUi::ClickInsta() { SocialPages::Open(Endpoints::Current().photoPage, "photo page"); }

void SettingPopupUi::ClickHelp() {}

// The click methods are registered by name next to the icon fields; this class attaches no button
// listeners itself, so renaming a string here also affects whatever refers to it.
TAVORO_COMPONENT(SettingPopupUi, "PopupBase") {
  t.Field("openSound", &SettingPopupUi::openSound);
  t.Field("OnSound", &SettingPopupUi::OnSound);
  t.Field("OffSound", &SettingPopupUi::OffSound);
  t.Field("OnMusic", &SettingPopupUi::OnMusic);
  t.Field("OffMusic", &SettingPopupUi::OffMusic);
  t.Field("OnVibrate", &SettingPopupUi::OnVibrate);
  t.Field("OffVibrate", &SettingPopupUi::OffVibrate);
  t.Method("ClickSound", &SettingPopupUi::ClickSound);
  t.Method("ClickMusic", &SettingPopupUi::ClickMusic);
  t.Field("OnColorVision", &SettingPopupUi::OnColorVision);
  t.Field("OffColorVision", &SettingPopupUi::OffColorVision);
  t.Field("OnLargeText", &SettingPopupUi::OnLargeText);
  t.Field("OffLargeText", &SettingPopupUi::OffLargeText);
  t.Field("OnReducedMotion", &SettingPopupUi::OnReducedMotion);
  t.Field("OffReducedMotion", &SettingPopupUi::OffReducedMotion);
  t.Method("ClickVibrate", &SettingPopupUi::ClickVibrate);
  t.Method("ClickColorVision", &SettingPopupUi::ClickColorVision);
  t.Method("ClickLargeText", &SettingPopupUi::ClickLargeText);
  t.Method("ClickReducedMotion", &SettingPopupUi::ClickReducedMotion);
  t.Method("ClickFacebook", &SettingPopupUi::ClickFacebook);
  t.Method("ClickShare", &SettingPopupUi::ClickShare);
  t.Method("ClickRate", &SettingPopupUi::ClickRate);
  t.Method("ClickInsta", &SettingPopupUi::ClickInsta);
  t.Method("ClickHelp", &SettingPopupUi::ClickHelp);
}

}  // namespace Tavoro
