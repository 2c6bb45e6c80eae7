#include "data/MedalJson.h"

namespace Tavoro {

JsonFields::Json MedalJson::ToJson() const {
  JsonFields::Json j;
  j["expMedal"] = expMedal;
  j["level"] = level;
  return j;
}

MedalJson MedalJson::FromJson(const JsonFields::Json& j) {
  MedalJson m;
  JsonFields::ReadInt(j, "expMedal", m.expMedal, "CurrentMedalExp");
  JsonFields::ReadInt(j, "level", m.level, "CurrentMedalExp");
  return m;
}

}  // namespace Tavoro
