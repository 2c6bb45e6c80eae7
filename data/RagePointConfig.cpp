/*
 * Converts the rage-bar progress to and from JSON through one field list, and hashes the same two
 * fields that the comparer tests, so equal values hash equally.
 */
#include "data/RagePointConfig.h"

#include <functional>

namespace Tavoro {

void RagePointConfig::Describe(TableFields<RagePointConfig>& t) {
  // These names are the stored keys; after a rename, older records would read as defaults.
  t.Field("currentRagePoint", &RagePointConfig::currentRagePoint).Field("indexRagePoint", &RagePointConfig::indexRagePoint);
}

JsonFields::Json RagePointConfig::ToJson() const { return TableReflection::Encode(*this); }

RagePointConfig RagePointConfig::FromJson(const JsonFields::Json& j) {
  RagePointConfig c;
  TableReflection::DecodeJson(j, c, "RagePoint");
  return c;
}

std::size_t RagePointConfigComparer::GetHashCode(const RagePointConfig& c) const {
  const std::hash<int> h;
  return h(c.currentRagePoint) ^ (h(c.indexRagePoint) << 2);
}

}  // namespace Tavoro
