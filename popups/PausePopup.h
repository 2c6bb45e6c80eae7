#pragma once

#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class ScreenTransition;

// The gameplay screen's pause popup: sound and music toggles, resume, replay, level map and home.
// It opens without motion and closes with its closing motion.
class PausePopup : public PopupBase {
 public:
  GameObject* OnSound = nullptr;
  GameObject* OffSound = nullptr;
  GameObject* OnMusic = nullptr;
  GameObject* OffMusic = nullptr;

  void ClickResume();
  void ClickSound();
  void ClickMusic();
  // Plays the same level again (the current level is unchanged).
  void ClickReplay();
  void ClickLevel();
  // Adds "Home" behind the cover, then drops "Gameplay".
  void ClickHome();

  void OnEnable() override;

 private:
  void RefreshIcons();
  // Latches the buttons that leave the screen until the switch ends; none while one runs.
  ScreenTransition* Leave();
  bool leaving_ = false;
};

}  // namespace Tavoro
