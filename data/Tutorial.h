#pragma once

#include <string>

#include "data/BaseTutorial.h"
#include "data/TutorialPlay.h"

namespace Tavoro {

// The tutorial progress record, stored under "Tutorial" whenever a completion flag changes.
class Tutorial {
 public:
  static constexpr const char* kPrefKey = "Tutorial";

  TutorialPlay tutorialPlay;
  TutorialUseBomb tutorialUseBomb;
  TutorialUseHint tutorialUseHint;
  // Carried and stored; nothing in the game begins or completes it.
  TutorialPlay tutorialUseSpin;

  // Four fresh steps: nothing complete, nothing running, no key.
  void Init();
  // Some step is running now.
  bool isPlayingTut() const;

  // Steps missing from an older record start fresh; the running flags are never read back.
  static void Describe(TableFields<Tutorial>& t);
  static Tutorial FromJson(const JsonFields::Json& j);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
