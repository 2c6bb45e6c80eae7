#pragma once

#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/FocusNavigator.h"

namespace Tavoro {

class TweeningPopup;

// The base of every popup and overlay: shown or hidden when its screen starts, an opening motion
// each time it is enabled, a closing motion before it hides. Popups are hidden, never destroyed,
// when closed. Subclasses call the base hook first.
class PopupBase : public Component, public IFocusScope {
 public:
  // Whether the popup stays visible when its screen starts.
  bool enablePopupWhenStart = false;

  // Plays the closing motion, then hides the popup (popups without motion settings stay open).
  virtual void ClickClose();
  // Escape presses the popup's own close button when it has one a tap could reach (so its sound
  // and bookkeeping run as for a tap); a popup without one is left to the screen.
  bool FocusEscape() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnEnable() override;

 protected:
  // Starts the attention effects of the popup's buttons and decorations (hidden ones included, so
  // they run as soon as they show).
  void StartButtonEffects();

  // The subscription to the popup's opening message; ended when the object is destroyed.
  Subscription disposable;
  TweeningPopup* tweeningPopup = nullptr;
};

}  // namespace Tavoro
