/*
 * Fills an ordinary calendar cell from its DailyGift and keeps it in step with the gift's state.
 * InitObject sets the caption, picture and amount, then subscribes to two reactive flags: one
 * drives the received marks, the other goes to OnToday, which swaps the sprites and starts or
 * stops the shake.
 */
#include "popups/DayilyGiftInstance.h"

#include "data/DailyGift.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

namespace {
bool DecodeSprite(const Json& j, const char* key, std::shared_ptr<Sprite>& out, LoadContext& ctx) {
  auto it = j.find(key);
  // A missing key counts as success and keeps the current sprite; only a value that is there and
  // can't be decoded fails.
  return it == j.end() || FieldCodec<std::shared_ptr<Sprite>>::Decode(*it, out, ctx);
}
}  // namespace

bool FieldCodec<SpriteImportToData>::Decode(const Json& j, SpriteImportToData& v, LoadContext& ctx) {
  return j.is_object() && DecodeSprite(j, "bgTodayRecievedGift", v.bgTodayRecievedGift, ctx) &&
         DecodeSprite(j, "bgNotRecievedGift", v.bgNotRecievedGift, ctx);
}

bool FieldCodec<TagDay>::Decode(const Json& j, TagDay& v, LoadContext& ctx) {
  return j.is_object() && DecodeSprite(j, "blue", v.blue, ctx) && DecodeSprite(j, "red", v.red, ctx);
}

void DayilyGiftInstance::InitObject(DailyGift& d) {
  // The remainder turns a running day number into a day of the week: day 8 reads "Day 1" and day
  // 13 "Day 6".
  if (day) day->text = "Day " + std::to_string(d.dayID % 7);
  for (const Gift& g : d.gifts) {
    if (icon) {
      icon->sprite = g.TypeDailyGift() == ItemType::BOMB ? spriteIcon.iconBomb() : spriteIcon.GetSpriteCoinWithNumber(g.Number());
      if (icon->sprite) icon->SetNativeSize();
    }
    if (numberIcon) numberIcon->text = "+" + std::to_string(g.Number());
  }
  hasRecieveSub_ = d.HasRecieve().Subscribe([this](const bool& received) {
    if (tick) tick->SetActive(received);
    if (bgHasRecievedGift) bgHasRecievedGift->gameObject()->SetActive(received);
  });
  todaySub_ = d.CurrentDayRecieved().Subscribe([this](const bool& today) { OnToday(today); });
}

void DayilyGiftInstance::OnToday(bool today) {
  if (tagImage) tagImage->sprite = today ? tagDay.red : tagDay.blue;
  if (!today) {
    // Killing without completing leaves the cell at whatever tilt the shake had reached, so the
    // rotation is put back to zero below.
    if (Tween) Tween->Kill(false);
    Tween.reset();
    transform().SetLocalEulerAngles(Vec3{0, 0, 0});
    if (bg && spriteImportToData.bgNotRecievedGift) bg->sprite = spriteImportToData.bgNotRecievedGift;
    return;
  }
  if (bg) bg->sprite = spriteImportToData.bgTodayRecievedGift;
  // A repeated "today" must not leave two shakes turning the same node.
  if (Tween) Tween->Kill(false);
  Tween = Tw::ShakeRotation(gameObject(), durationShake, strengthShake, vibrato, 90, true);
  // loops is -1, so the shake repeats until it is killed.
  Tween->SetLoops(loops);
}

TAVORO_COMPONENT(DayilyGiftInstance, "DailyInstanceAbstract") {
  t.Field("spriteImportToData", &DayilyGiftInstance::spriteImportToData);
  t.Field("bg", &DayilyGiftInstance::bg);
  t.Field("bgHasRecievedGift", &DayilyGiftInstance::bgHasRecievedGift);
  t.Field("durationShake", &DayilyGiftInstance::durationShake);
  t.Field("tagDay", &DayilyGiftInstance::tagDay);
  t.Field("tagImage", &DayilyGiftInstance::tagImage);
}

}  // namespace Tavoro
