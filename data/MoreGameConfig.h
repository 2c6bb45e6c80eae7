#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ConfigDataGame.h"

namespace Tavoro {

// The maker's other games, part of the free-coins popup's settings.
struct MoreGameConfig {
  std::vector<ConfigDataGame> configDataGames;

  JsonFields::Json ToJson() const;
  static std::optional<MoreGameConfig> Parse(const std::string& text, const std::string& what = "MoreGameConfig");
};

}  // namespace Tavoro
