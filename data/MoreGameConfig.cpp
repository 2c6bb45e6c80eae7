#include "data/MoreGameConfig.h"

namespace Tavoro {

JsonFields::Json MoreGameConfig::ToJson() const {
  JsonFields::Json j;
  j["configDataGames"] = JsonFields::Json::array();
  for (const auto& g : configDataGames) j["configDataGames"].push_back(g.ToJson());
  return j;
}

std::optional<MoreGameConfig> MoreGameConfig::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return std::nullopt;
  MoreGameConfig c;
  if (const auto* games = JsonFields::FindArray(*j, "configDataGames", what))
    for (const auto& g : *games)
      if (g.is_object()) c.configDataGames.push_back(ConfigDataGame::FromJson(g, what));
  return c;
}

}  // namespace Tavoro
