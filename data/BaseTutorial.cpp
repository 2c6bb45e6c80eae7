/*
 * Holds the start condition shared by the lessons, and the JSON reading and writing of the two
 * concrete ones.
 */
#include "data/BaseTutorial.h"

namespace Tavoro {

// The destructor is pure virtual, yet derived destructors still call it, so it needs this body.
BaseTutorial::~BaseTutorial() = default;

bool BaseTutorial::ConditionTutorial(const std::function<bool()>& func) const {
  // An empty func counts as a condition that does not hold; calling it would throw.
  const bool holds = func ? func() : false;
  return holds && !Complete;
}

TutorialUseBomb TutorialUseBomb::FromJson(const JsonFields::Json& j) {
  TutorialUseBomb t;
  TableReflection::DecodeJson(j, t, "Tutorial.tutorialUseBomb");
  return t;
}

JsonFields::Json TutorialUseBomb::ToJson() const { return TableReflection::Encode(*this); }

TutorialUseHint TutorialUseHint::FromJson(const JsonFields::Json& j) {
  TutorialUseHint t;
  TableReflection::DecodeJson(j, t, "Tutorial.tutorialUseHint");
  return t;
}

JsonFields::Json TutorialUseHint::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
