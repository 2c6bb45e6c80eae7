/*
 * Maps the medal progress to and from its stored JSON through the field table in Describe, which
 * both directions share.
 */
#include "data/MedalJson.h"

namespace Tavoro {

void MedalJson::Describe(TableFields<MedalJson>& t) { t.Field("expMedal", &MedalJson::expMedal).Field("level", &MedalJson::level); }

JsonFields::Json MedalJson::ToJson() const { return TableReflection::Encode(*this); }

MedalJson MedalJson::FromJson(const JsonFields::Json& j) {
  MedalJson m;
  TableReflection::DecodeJson(j, m, "CurrentMedalExp");
  return m;
}

}  // namespace Tavoro
