#pragma once

namespace Tavoro {

class IPreferenceStore;

// The play-for-everyone settings of the profile: stored as 1 or 0 in the preference store and
// handed to the engine (Accessibility) the moment they change, so drawing and motion follow at once.
class AccessibilityPrefs {
 public:
  static constexpr const char* kColorVisionMode = "ColorVisionMode";
  static constexpr const char* kLargeText = "LargeText";
  static constexpr const char* kReducedMotion = "ReducedMotion";

  // Reads the three settings from `store` (none: the defaults, all off) and applies them. A value
  // other than 0 or 1 is logged and read as off.
  static void Load(IPreferenceStore* store);

  // The profile's store (GameData) is read and written.
  static bool ColorVisionMode();
  static bool LargeText();
  static bool ReducedMotion();
  static void SetColorVisionMode(bool on);
  static void SetLargeText(bool on);
  static void SetReducedMotion(bool on);
};

}  // namespace Tavoro
