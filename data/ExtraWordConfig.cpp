/*
 * Loads and saves the player's extra-word progress. Loading fills a default object, which already
 * owns an empty word list of its own, not shared with any earlier copy.
 */
#include "data/ExtraWordConfig.h"

namespace Tavoro {

void ExtraWordConfig::Describe(TableFields<ExtraWordConfig>& t) {
  t.Field("extraWords", &ExtraWordConfig::extraWords)
      .Field("_currentNumberExtra", &ExtraWordConfig::_currentNumberExtra)
      .Field("currentIndex", &ExtraWordConfig::currentIndex);
}

JsonFields::Json ExtraWordConfig::ToJson() const { return TableReflection::Encode(*this); }

ExtraWordConfig ExtraWordConfig::FromJson(const JsonFields::Json& j) {
  ExtraWordConfig c;
  TableReflection::DecodeJson(j, c, "ExtraWordHasFound");
  return c;
}

}  // namespace Tavoro
