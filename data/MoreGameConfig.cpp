/*
 * Reads and writes the list of games through one field table; Parse gives a config only when the
 * decode reports Read, and none otherwise.
 */
#include "data/MoreGameConfig.h"

namespace Tavoro {

void MoreGameConfig::Describe(TableFields<MoreGameConfig>& t) { t.Field("configDataGames", &MoreGameConfig::configDataGames); }

JsonFields::Json MoreGameConfig::ToJson() const { return TableReflection::Encode(*this); }

std::optional<MoreGameConfig> MoreGameConfig::Parse(std::string_view text, const std::string& what) {
  MoreGameConfig c;
  if (TableReflection::DecodeText(text, c, what) != TableReflection::ReadOutcome::Read) return std::nullopt;
  return c;
}

}  // namespace Tavoro
