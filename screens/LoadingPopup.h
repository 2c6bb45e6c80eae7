#pragma once

#include <functional>

#include "popups/PopupBase.h"

namespace Tavoro {

class Button;
class Slider;
class Text;

// The loading screen of every start after the first: a bar that fills on a fixed schedule (75 %
// after 1.5 s, full after 3.5 s) whatever else is loading, so the start feels the same each time.
class LoadingPopup : public PopupBase {
 public:
  Slider* progress = nullptr;
  Text* loading = nullptr;
  // True while the bar runs; keeps the popup shown through its start step.
  bool isLoading = false;
  // Shown only when the screen after loading cannot be reached, so the player can still play.
  Button* btnPlay = nullptr;

  // Shows the popup and runs the bar; cb (may be none) runs once the bar is full.
  void LoadingAsync(std::function<void()> cb);
  // The way on when the home screen could not be loaded: the play button appears and leads to
  // the current level.
  void OfferPlay();
  // Bar value (0..1) and label for a time on the bar's own clock.
  static float BarValue(float t) { return t * 0.5f; }
  static std::string Label(float barValue);

  void Awake() override;
  void Start() override;

 private:
  void Show(float value);
  void ClickPlay();
  float t_ = 0;
  bool playing_ = false;
};

}  // namespace Tavoro
