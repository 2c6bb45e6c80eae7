#pragma once

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Component.h"
#include "popups/IDailyGift.h"
#include "popups/SpriteIcon.h"

namespace Tavoro {

class GameObject;
class Image;
class Text;

// What every daily gift cell has: its pictures, day caption, gift picture and amount, and the
// tick of a received day (a cell may have none).
class DailyInstanceAbstract : public Component, public IDailyGift {
 public:
  SpriteIcon spriteIcon;
  Text* day = nullptr;
  Image* icon = nullptr;
  Text* numberIcon = nullptr;
  GameObject* tick = nullptr;

  void InitObject(DailyGift&) override {}
};

template <> struct FieldCodec<SpriteIcon> {
  static bool Decode(const Json& j, SpriteIcon& v, LoadContext& ctx);
};

}  // namespace Tavoro
