/*
 * Keeps three on/off settings in the preference store and passes them on to the engine's
 * Accessibility state. Load resets that state and then applies each stored value, while a setter
 * stores first and applies afterwards. The getters read the store again on each call and do not
 * touch the engine state.
 */
#include "data/AccessibilityPrefs.h"

#include <string_view>

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/core/Accessibility.h"
#include "engine/storage/IPreferenceStore.h"

namespace Tavoro {
namespace {

bool Read(IPreferenceStore& store, const char* key) {
  const int v = store.GetInt(key, 0);
  if (v != 0 && v != 1) {
    spdlog::warn("Preference {} holds {}, not 0 or 1; read as off", key, v);
    // The corrected value is written back, so the next read finds 0 and does not warn again.
    store.SetInt(key, 0);
    return false;
  }
  // Created on first access, as every stored value.
  if (!store.HasKey(key)) store.SetInt(key, v);
  return v == 1;
}

// The last branch takes whatever key the first two do not match, so a fourth setting needs a
// branch of its own or it would switch reduced motion.
void Apply(std::string_view key, bool on) {
  if (key == AccessibilityPrefs::kColorVisionMode) Accessibility::SetColorVision(on);
  else if (key == AccessibilityPrefs::kLargeText) Accessibility::SetTextScale(on ? Accessibility::kLargeTextScale : 1.0f);
  else Accessibility::SetReducedMotion(on);
}

void Write(const char* key, bool on) {
  GameData::Instance().Store().SetInt(key, on ? 1 : 0);
  Apply(key, on);
}

}  // namespace

void AccessibilityPrefs::Load(IPreferenceStore* store) {
  Accessibility::Reset();
  if (!store) return;
  for (const char* key : {kColorVisionMode, kLargeText, kReducedMotion}) Apply(key, Read(*store, key));
}

bool AccessibilityPrefs::ColorVisionMode() { return Read(GameData::Instance().Store(), kColorVisionMode); }
bool AccessibilityPrefs::LargeText() { return Read(GameData::Instance().Store(), kLargeText); }
bool AccessibilityPrefs::ReducedMotion() { return Read(GameData::Instance().Store(), kReducedMotion); }
void AccessibilityPrefs::SetColorVisionMode(bool on) { Write(kColorVisionMode, on); }
void AccessibilityPrefs::SetLargeText(bool on) { Write(kLargeText, on); }
void AccessibilityPrefs::SetReducedMotion(bool on) { Write(kReducedMotion, on); }

}  // namespace Tavoro
