/*
 * Maps a level entry to and from JSON through the one field table in Describe, so reading and
 * writing use the same names.
 */
#include "data/LevelWordData.h"

namespace Tavoro {

void LevelWordData::Describe(TableFields<LevelWordData>& t) {
  t.Noun("a level entry")
      .Field("nameAnim", &LevelWordData::nameAnim)
      .Field("nameAnimBg", &LevelWordData::nameAnimBg)
      .Field("animInOneScreen", &LevelWordData::animInOneScreen)
      .Field("level", &LevelWordData::level)
      .Field("amoutHint", &LevelWordData::amoutHint)
      .Field("Complete", &LevelWordData::Complete);
}

// Starts from the defaults and returns the entry whatever the decode made of it; the caller gets
// no sign of failure.
LevelWordData LevelWordData::FromJson(const JsonFields::Json& j, const std::string& what) {
  LevelWordData d;
  TableReflection::DecodeJson(j, d, what);
  return d;
}

JsonFields::Json LevelWordData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
