#pragma once

#include <cstddef>

#include "data/JsonFields.h"

namespace Tavoro {

// The player's rage-bar progress, stored as {"currentRagePoint": p, "indexRagePoint": i} under "RagePoint".
struct RagePointConfig {
  int currentRagePoint = 0;
  int indexRagePoint = 0;

  static void Describe(TableFields<RagePointConfig>& t);
  JsonFields::Json ToJson() const;
  // Fields missing from an older record keep their defaults.
  static RagePointConfig FromJson(const JsonFields::Json& j);
};

// The equality of the progress value: both fields equal.
struct RagePointConfigComparer {
  bool Equals(const RagePointConfig& a, const RagePointConfig& b) const {
    return a.currentRagePoint == b.currentRagePoint && a.indexRagePoint == b.indexRagePoint;
  }
  std::size_t GetHashCode(const RagePointConfig& c) const;
  bool operator()(const RagePointConfig& a, const RagePointConfig& b) const { return Equals(a, b); }
};

}  // namespace Tavoro
