#include "data/ExtraWordConfig.h"

#include <spdlog/spdlog.h>

namespace Tavoro {

JsonFields::Json ExtraWordConfig::ToJson() const {
  JsonFields::Json j;
  j["extraWords"] = extraWords ? *extraWords : std::vector<std::string>{};
  j["_currentNumberExtra"] = _currentNumberExtra;
  j["currentIndex"] = currentIndex;
  return j;
}

ExtraWordConfig ExtraWordConfig::FromJson(const JsonFields::Json& j) {
  const std::string what = "ExtraWordHasFound";
  ExtraWordConfig c;
  if (const auto* words = JsonFields::FindArray(j, "extraWords", what))
    for (const auto& w : *words) {
      if (w.is_string())
        c.extraWords->push_back(w.get<std::string>());
      else
        spdlog::warn("{}: a found word is not a text ({}); skipped", what, JsonFields::Brief(w));
    }
  JsonFields::ReadInt(j, "_currentNumberExtra", c._currentNumberExtra, what);
  JsonFields::ReadInt(j, "currentIndex", c.currentIndex, what);
  return c;
}

}  // namespace Tavoro
