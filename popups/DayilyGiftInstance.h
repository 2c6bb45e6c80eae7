#pragma once

#include <memory>

#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "popups/DailyInstanceAbstract.h"

namespace Tavoro {

struct Sprite;

struct SpriteImportToData {
  std::shared_ptr<Sprite> bgTodayRecievedGift;
  std::shared_ptr<Sprite> bgNotRecievedGift;
};

struct TagDay {
  std::shared_ptr<Sprite> blue;
  std::shared_ptr<Sprite> red;
};

// An ordinary calendar cell (days 1 to 6 of a week). Today's cell turns gold with a red tag and
// shakes until the day changes.
class DayilyGiftInstance : public DailyInstanceAbstract {
 public:
  SpriteImportToData spriteImportToData;
  Image* bg = nullptr;
  Image* bgHasRecievedGift = nullptr;
  float durationShake = 2;
  TweenPtr Tween;
  TagDay tagDay;
  Image* tagImage = nullptr;

  void InitObject(DailyGift& d) override;

  bool Shaking() const { return Tween && Tween->IsActive(); }

 private:
  void OnToday(bool today);

  int loops = -1;
  int vibrato = 2;
  float strengthShake = 10;
  Subscription hasRecieveSub_, todaySub_;
};

template <> struct FieldCodec<SpriteImportToData> {
  static bool Decode(const Json& j, SpriteImportToData& v, LoadContext& ctx);
};
template <> struct FieldCodec<TagDay> {
  static bool Decode(const Json& j, TagDay& v, LoadContext& ctx);
};

}  // namespace Tavoro
