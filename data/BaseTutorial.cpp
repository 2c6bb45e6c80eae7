#include "data/BaseTutorial.h"

namespace Tavoro {

BaseTutorial::~BaseTutorial() = default;

bool BaseTutorial::ConditionTutorial(const std::function<bool()>& func) const {
  const bool holds = func ? func() : false;
  return holds && !Complete;
}

void BaseTutorial::ReadBase(const JsonFields::Json& j, const std::string& what) { JsonFields::ReadBool(j, "Complete", Complete, what); }

void BaseTutorial::WriteBase(JsonFields::Json& j) const { j["Complete"] = Complete; }

TutorialUseBomb TutorialUseBomb::FromJson(const JsonFields::Json& j) {
  TutorialUseBomb t;
  t.ReadBase(j, "Tutorial.tutorialUseBomb");
  return t;
}

JsonFields::Json TutorialUseBomb::ToJson() const {
  JsonFields::Json j;
  WriteBase(j);
  return j;
}

TutorialUseHint TutorialUseHint::FromJson(const JsonFields::Json& j) {
  TutorialUseHint t;
  t.ReadBase(j, "Tutorial.tutorialUseHint");
  return t;
}

JsonFields::Json TutorialUseHint::ToJson() const {
  JsonFields::Json j;
  WriteBase(j);
  return j;
}

}  // namespace Tavoro
