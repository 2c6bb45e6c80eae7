#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "popups/PopupBase.h"

namespace Tavoro {

struct TutorialHandMessage;

// The pointing hand of the guided steps: it pulses over the control the player should touch and
// hides when a step is over.
class TutorialHandObject : public PopupBase {
 public:
  float elasticity = 1;
  int vibrato = 1;
  // Seconds of one pulse.
  float duration = 1;
  Vec3 punch{0.1f, 0.1f, 0.1f};
  // Pulse repetitions; -1 = endless.
  int loops = -1;
  TweenPtr Tween;
  // A message has put the hand to use.
  bool anim = false;

  // Restarts the pulse from scale 1.
  void Anim();

  // Creation step: the popup's, then follows TutorialHandMessage for the hand's lifetime.
  void Awake() override;
  // First enable: shows or hides as configured, unless a message already put the hand to use.
  void Start() override;

 private:
  void Handle(const TutorialHandMessage& m);
};

}  // namespace Tavoro
