#pragma once

#include <string>

#include "popups/PopupBase.h"

namespace Tavoro {

class FacebookManager;
class GameObject;

// The home screen's settings popup ("Prefabs/SettingPopup"): sound, music and vibration toggles,
// the colour-vision, larger-text and reduced-motion toggles, and the social buttons (log in, share, rate, photo page). Opened by activating it; each opening
// refreshes the toggles and plays the opening motion.
//
// The login and share rewards are written later on timers bound to this object: hiding the popup
// keeps them running, leaving the home screen (which destroys it) drops them.
class SettingPopupUi : public PopupBase {
 public:
  // Played each time the popup opens.
  std::string openSound = "popup_show";

  static constexpr const char* kPrefab = "Prefabs/SettingPopup";
  static constexpr double kLogginFlagSeconds = 3.0;
  static constexpr double kShareRecordSeconds = 1.0;

  GameObject* OnSound = nullptr;
  GameObject* OffSound = nullptr;
  GameObject* OnMusic = nullptr;
  GameObject* OffMusic = nullptr;
  // The vibration toggle's two states; either may be left unset.
  GameObject* OnVibrate = nullptr;
  GameObject* OffVibrate = nullptr;
  // The play-for-everyone toggles (AccessibilityPrefs), each with its two states.
  GameObject* OnColorVision = nullptr;
  GameObject* OffColorVision = nullptr;
  GameObject* OnLargeText = nullptr;
  GameObject* OffLargeText = nullptr;
  GameObject* OnReducedMotion = nullptr;
  GameObject* OffReducedMotion = nullptr;

  // The social-network service among the loaded objects, looked up on every read (none: logged).
  FacebookManager* facebookManager() const;

  void ClickSound();
  void ClickMusic();
  void ClickVibrate();
  // Colour-vision mode: outcome looks told apart by brightness and marks, not by hue alone.
  void ClickColorVision();
  // Larger text: every label a quarter larger, shrinking back where it would leave its box.
  void ClickLargeText();
  // Reduced motion: no shakes; short fades instead of flights and springy openings.
  void ClickReducedMotion();
  // Logs in, then opens the maker's page whatever the outcome; "LogginFb" becomes 1 three seconds later.
  void ClickFacebook();
  // Shares the store page; one second after a successful share the share offer counts as used today.
  void ClickShare();
  void ClickRate();
  void ClickInsta();
  void ClickHelp();

  void OnEnable() override;
  void Start() override;

 private:
  // Made enabled before the screen hides it: no opening sound for that.
  bool started_ = false;
  void RefreshIcons();
};

}  // namespace Tavoro
