#include "data/Tutorial.h"

namespace Tavoro {

void Tutorial::Init() {
  tutorialPlay = TutorialPlay();
  tutorialUseBomb = TutorialUseBomb();
  tutorialUseHint = TutorialUseHint();
  tutorialUseSpin = TutorialPlay();
}

bool Tutorial::isPlayingTut() const {
  return tutorialPlay.playingTut() || tutorialUseBomb.playingTut() || tutorialUseHint.playingTut() || tutorialUseSpin.playingTut();
}

Tutorial Tutorial::FromJson(const JsonFields::Json& j) {
  Tutorial t;
  t.Init();
  if (const auto* s = JsonFields::FindObject(j, "tutorialPlay", kPrefKey)) t.tutorialPlay = TutorialPlay::FromJson(*s, "Tutorial.tutorialPlay");
  if (const auto* s = JsonFields::FindObject(j, "tutorialUseBomb", kPrefKey)) t.tutorialUseBomb = TutorialUseBomb::FromJson(*s);
  if (const auto* s = JsonFields::FindObject(j, "tutorialUseHint", kPrefKey)) t.tutorialUseHint = TutorialUseHint::FromJson(*s);
  if (const auto* s = JsonFields::FindObject(j, "tutorialUseSpin", kPrefKey)) t.tutorialUseSpin = TutorialPlay::FromJson(*s, "Tutorial.tutorialUseSpin");
  return t;
}

JsonFields::Json Tutorial::ToJson() const {
  JsonFields::Json j;
  j["tutorialPlay"] = tutorialPlay.ToJson();
  j["tutorialUseBomb"] = tutorialUseBomb.ToJson();
  j["tutorialUseHint"] = tutorialUseHint.ToJson();
  j["tutorialUseSpin"] = tutorialUseSpin.ToJson();
  return j;
}

}  // namespace Tavoro
