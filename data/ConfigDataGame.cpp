#include "data/ConfigDataGame.h"

namespace Tavoro {

JsonFields::Json ConfigDataGame::ToJson() const {
  JsonFields::Json j;
  j["linkIcon"] = linkIcon;
  j["nameGame"] = nameGame;
  j["linkGame"] = linkGame;
  j["isActive"] = isActive;
  j["typeDevice"] = static_cast<int>(typeDevice);
  return j;
}

ConfigDataGame ConfigDataGame::FromJson(const JsonFields::Json& j, const std::string& what) {
  ConfigDataGame c;
  int device = 0;
  JsonFields::ReadString(j, "linkIcon", c.linkIcon, what);
  JsonFields::ReadString(j, "nameGame", c.nameGame, what);
  JsonFields::ReadString(j, "linkGame", c.linkGame, what);
  JsonFields::ReadBool(j, "isActive", c.isActive, what);
  if (JsonFields::ReadInt(j, "typeDevice", device, what)) c.typeDevice = device == 1 ? TypeDevice::ANDROID : TypeDevice::IOS;
  return c;
}

}  // namespace Tavoro
