#pragma once

#include <string>

#include "data/JsonFields.h"

namespace Tavoro {

// One level's entry in the chapter table.
class LevelWordData {
 public:
  std::string nameAnim;
  std::string nameAnimBg;
  bool animInOneScreen = false;
  int level = 0;
  int amoutHint = 0;
  // Run-time progress only; set for reached and solved levels, never cleared, never saved back.
  bool Complete = false;

  bool hasAnim() const { return !nameAnim.empty(); }
  bool hasAnimBg() const { return !nameAnimBg.empty(); }

  static void Describe(TableFields<LevelWordData>& t);
  static LevelWordData FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
