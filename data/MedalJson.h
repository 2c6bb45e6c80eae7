#pragma once

#include <optional>

#include "data/JsonFields.h"

namespace Tavoro {

// The player's medal progress, stored as {"expMedal": e, "level": L} under "CurrentMedalExp".
struct MedalJson {
  int expMedal = 0;
  int level = 1;

  bool operator==(const MedalJson&) const = default;
  static void Describe(TableFields<MedalJson>& t);
  JsonFields::Json ToJson() const;
  // Fields missing from an older record keep their defaults.
  static MedalJson FromJson(const JsonFields::Json& j);
};

}  // namespace Tavoro
