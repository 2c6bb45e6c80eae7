#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigDataGame.h"

namespace Tavoro {

// The maker's other games, part of the free-coins popup's settings.
struct MoreGameConfig {
  std::vector<ConfigDataGame> configDataGames;

  static void Describe(TableFields<MoreGameConfig>& t);
  JsonFields::Json ToJson() const;
  static std::optional<MoreGameConfig> Parse(std::string_view text, const std::string& what = "MoreGameConfig");
};

}  // namespace Tavoro
