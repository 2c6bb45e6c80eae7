/*
 * Decodes the icon paths of a daily gift cell from JSON and registers the fields that the concrete
 * cells inherit, so a derived cell registers just its own.
 */
#include "popups/DailyInstanceAbstract.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

bool FieldCodec<SpriteIcon>::Decode(const Json& j, SpriteIcon& v, LoadContext&) {
  if (!j.is_object()) return false;
  auto read = [&j](const char* key, std::string& out) {
    // A missing key or a value that isn't a string leaves the path as it was; decoding fails only
    // when the whole value isn't an object.
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
  };
  read("pathIconBom", v.pathIconBom);
  read("pathIconCoin", v.pathIconCoin);
  read("pathIconCoin1", v.pathIconCoin1);
  read("pathIconCoin100", v.pathIconCoin100);
  read("pathIconCoin500", v.pathIconCoin500);
  read("pathIconCoin1000", v.pathIconCoin1000);
  return true;
}

TAVORO_COMPONENT(DailyInstanceAbstract, "") {
  t.Field("spriteIcon", &DailyInstanceAbstract::spriteIcon);
  t.Field("day", &DailyInstanceAbstract::day);
  t.Field("icon", &DailyInstanceAbstract::icon);
  t.Field("numberIcon", &DailyInstanceAbstract::numberIcon);
  t.Field("tick", &DailyInstanceAbstract::tick);
}

}  // namespace Tavoro
