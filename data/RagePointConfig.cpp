#include "data/RagePointConfig.h"

#include <functional>

namespace Tavoro {

JsonFields::Json RagePointConfig::ToJson() const {
  JsonFields::Json j;
  j["currentRagePoint"] = currentRagePoint;
  j["indexRagePoint"] = indexRagePoint;
  return j;
}

RagePointConfig RagePointConfig::FromJson(const JsonFields::Json& j) {
  RagePointConfig c;
  JsonFields::ReadInt(j, "currentRagePoint", c.currentRagePoint, "RagePoint");
  JsonFields::ReadInt(j, "indexRagePoint", c.indexRagePoint, "RagePoint");
  return c;
}

std::size_t RagePointConfigComparer::GetHashCode(const RagePointConfig& c) const {
  const std::hash<int> h;
  return h(c.currentRagePoint) ^ (h(c.indexRagePoint) << 2);
}

}  // namespace Tavoro
