#pragma once

#include <string>

#include "data/JsonFields.h"

namespace Tavoro {

enum class TypeDevice { IOS = 0, ANDROID = 1 };

// One of the maker's other games, as a cell of the free-coins popup shows it.
struct ConfigDataGame {
  std::string linkIcon;
  std::string nameGame;
  std::string linkGame;
  bool isActive = false;
  TypeDevice typeDevice = TypeDevice::IOS;

  static void Describe(TableFields<ConfigDataGame>& t);
  JsonFields::Json ToJson() const;
  static ConfigDataGame FromJson(const JsonFields::Json& j, const std::string& what);
};

}  // namespace Tavoro
