/*
 * Gives TableReflection the fields of one game's record and uses it to load and save that record
 * as JSON.
 */
#include "data/ConfigDataGame.h"

namespace Tavoro {

void ConfigDataGame::Describe(TableFields<ConfigDataGame>& t) {
  // The closing range belongs to typeDevice and matches its enum, IOS 0 and ANDROID 1; another
  // device needs a wider bound.
  t.Noun("a game")
      .Field("linkIcon", &ConfigDataGame::linkIcon)
      .Field("nameGame", &ConfigDataGame::nameGame)
      .Field("linkGame", &ConfigDataGame::linkGame)
      .Field("isActive", &ConfigDataGame::isActive)
      .Field("typeDevice", &ConfigDataGame::typeDevice)
      .Range(0, 1);
}

JsonFields::Json ConfigDataGame::ToJson() const { return TableReflection::Encode(*this); }

ConfigDataGame ConfigDataGame::FromJson(const JsonFields::Json& j, const std::string& what) {
  ConfigDataGame c;
  TableReflection::DecodeJson(j, c, what);
  return c;
}

}  // namespace Tavoro
