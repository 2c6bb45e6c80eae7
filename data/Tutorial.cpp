/*
 * Keeps four tutorial steps as one record: reading starts from fresh steps and lays the stored
 * fields over them, and writing uses the same field description.
 */
#include "data/Tutorial.h"

namespace Tavoro {

void Tutorial::Init() {
  tutorialPlay = TutorialPlay();
  tutorialUseBomb = TutorialUseBomb();
  tutorialUseHint = TutorialUseHint();
  // The spin step has no type of its own and shares the letter lesson's.
  tutorialUseSpin = TutorialPlay();
}

bool Tutorial::isPlayingTut() const {
  return tutorialPlay.playingTut() || tutorialUseBomb.playingTut() || tutorialUseHint.playingTut() || tutorialUseSpin.playingTut();
}

void Tutorial::Describe(TableFields<Tutorial>& t) {
  t.Field("tutorialPlay", &Tutorial::tutorialPlay)
      .Field("tutorialUseBomb", &Tutorial::tutorialUseBomb)
      .Field("tutorialUseHint", &Tutorial::tutorialUseHint)
      .Field("tutorialUseSpin", &Tutorial::tutorialUseSpin);
}

Tutorial Tutorial::FromJson(const JsonFields::Json& j) {
  Tutorial t;
  t.Init();
  // The outcome is not used, so the caller gets a Tutorial even when j cannot be decoded.
  TableReflection::DecodeJson(j, t, kPrefKey);
  return t;
}

JsonFields::Json Tutorial::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
