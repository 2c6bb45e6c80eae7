#include "data/LevelWordData.h"

namespace Tavoro {

LevelWordData LevelWordData::FromJson(const JsonFields::Json& j, const std::string& what) {
  LevelWordData d;
  JsonFields::ReadString(j, "nameAnim", d.nameAnim, what);
  JsonFields::ReadString(j, "nameAnimBg", d.nameAnimBg, what);
  JsonFields::ReadBool(j, "animInOneScreen", d.animInOneScreen, what);
  JsonFields::ReadInt(j, "level", d.level, what);
  JsonFields::ReadInt(j, "amoutHint", d.amoutHint, what);
  JsonFields::ReadBool(j, "Complete", d.Complete, what);
  return d;
}

JsonFields::Json LevelWordData::ToJson() const {
  JsonFields::Json j;
  j["nameAnim"] = nameAnim;
  j["nameAnimBg"] = nameAnimBg;
  j["animInOneScreen"] = animInOneScreen;
  j["level"] = level;
  j["amoutHint"] = amoutHint;
  j["Complete"] = Complete;
  return j;
}

}  // namespace Tavoro
