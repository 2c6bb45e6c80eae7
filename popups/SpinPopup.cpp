/*
 * Runs the prize wheel from request to payout. A SpinMessage, a coin purchase or a watched video
 * leads to Spin, which draws a stop angle, turns the wheel with a tween and, after a pause of one
 * second, has RecieveItem publish the reward of the segment the wheel stands on. Labels, draw and
 * payout all read the same clamped copy of the table, so the amount shown is the amount paid.
 * While isSpinning is set, a new turn, a coin charge and closing are refused.
 */
#include "popups/SpinPopup.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiComponents.h"
#include "messages/RecievedItemMessage.h"
#include "messages/ShowShopMessage.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

namespace {
void Sound(const char* name, bool on = true) {
  if (auto* sound = SoundManager::singleton()) sound->PlaySound(name, on);
}

// The table as the wheel uses it: amounts outside [0, kMaxAmount] are logged once per table
// and cut to the range, so a slip in the content never pays a debt or an absurd fortune.
std::shared_ptr<SpinRewardData> CheckedCopy(const std::shared_ptr<SpinRewardData>& source) {
  // The weak pointer recalls the last table without keeping it alive, so errors are logged again
  // only when a different table arrives.
  static std::weak_ptr<SpinRewardData> lastLogged;
  const bool logNow = lastLogged.lock() != source;
  auto copy = std::make_shared<SpinRewardData>(*source);
  for (size_t i = 0; i < copy->spinReward.size(); ++i) {
    auto& s = copy->spinReward[i];
    // An amount of -5 becomes 0 and 250000 becomes 100000. Only the copy is changed; the source
    // table keeps its values.
    const int fixed = std::clamp(s.amount, 0, SpinPopup::kMaxAmount);
    if (fixed != s.amount && logNow) spdlog::error("SpinPopup: segment {} pays {}; paid as {}", i, s.amount, fixed);
    s.amount = fixed;
  }
  lastLogged = source;
  return copy;
}
}  // namespace

void SpinPopup::Awake() {
  PopupBase::Awake();
  AddTo(MessageBus::Default().Receive<SpinMessage>([this](const SpinMessage& m) { OnSpin(m); }));
}

void SpinPopup::Start() {
  // OnSpin sets enableSpin and nothing in this class clears it, so the base start-up is skipped
  // when a SpinMessage arrived before Start.
  if (!enableSpin) PopupBase::Start();
}

void SpinPopup::Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SpinPopup::OnSpin(const SpinMessage& m) {
  enableSpin = true;
  gameObject()->SetActive(true);
  // A free turn that arrives while the wheel turns only rings; the buttons stay hidden so the
  // turn under way cannot be bought twice.
  if (!isSpinning) {
    Show(btnClickToStop, false);
    Show(btnClickAds, true);
    Show(btnClickCoin, true);
    SetSpinData();
  }
  if (m.openPopupAndSpin) Spin();
}

int SpinPopup::Segments() const {
  // Indexes below this count are valid both in the table and on the wheel. Rows after the sixth
  // are ignored.
  if (!data) return 0;
  return std::min(static_cast<int>(data->spinReward.size()), kSegments);
}

void SpinPopup::SetSpinData() {
  auto table = GameData::Instance().SpinRewardData();
  if (!table) {
    spdlog::error("SpinPopup: no spin table; the wheel pays nothing");
    data.reset();
  } else if (!data || data.get() != table.get()) {
    data = CheckedCopy(table);
  }
  // With no table n is 0, so has is false for every slot below and data is not dereferenced. A
  // table of four rows hides the labels and icons from the fifth on.
  const int n = Segments();
  for (size_t i = 0; i < number.size(); ++i) {
    const bool has = static_cast<int>(i) < n;
    if (Text* label = number[i]) {
      label->gameObject()->SetActive(has);
      if (has) label->text = std::to_string(data->spinReward[i].amount);
    }
  }
  for (size_t i = 0; i < icon.size(); ++i) {
    const bool has = static_cast<int>(i) < n;
    if (Image* image = icon[i]) {
      image->gameObject()->SetActive(has);
      if (!has) continue;
      image->sprite = GetSpriteBy(data->spinReward[i].itemType, data->spinReward[i].amount);
      image->SetNativeSize();
    }
  }
}

// Any type other than hint or bomb gets a coin picture by amount: up to 50 iconCoin, 51 to 149
// iconCoin1, from 150 iconCoin2.
std::shared_ptr<Sprite> SpinPopup::GetSpriteBy(ItemType type, int numberCoin) const {
  if (type == ItemType::HINT) return iconHint;
  if (type == ItemType::BOMB) return iconBomb;
  if (numberCoin <= 50) return iconCoin;
  if (numberCoin < 150) return iconCoin1;
  return iconCoin2;
}

// Builds running sums, so chances of 20, 30 and 50 become 20, 50 and 100. Entries past the table's
// end stay 0.
void SpinPopup::RefillPercent() {
  arrPercent.fill(0);
  const int n = Segments();
  for (int i = 0; i < n; ++i) arrPercent[i] = data->spinReward[i].percent + (i > 0 ? arrPercent[i - 1] : 0);
}

int SpinPopup::StopAngleFor(int r, int angleDraw) {
  RefillPercent();
  const int n = Segments();
  // The first sum above r wins. With sums 20, 50, 100 and r = 20, segment 1 is taken, and an
  // angleDraw of 10 gives 60 + 2 + 10 = 72 degrees. A segment with chance 0 repeats the sum before
  // it and so cannot be drawn. The offset runs from 2 to 57, which keeps the stop off the borders.
  for (int i = 0; i < n; ++i)
    if (arrPercent[i] > r) return 60 * i + 2 + std::clamp(angleDraw, 0, 55);
  return 0;
}

int SpinPopup::DrawStopAngle() {
  auto& random = World::Current().random();
  // Both bounds are inclusive, so r has 100 equally likely values and a chance of 30 covers 30 of
  // them as long as the sums stay within 100.
  const int r = std::uniform_int_distribution<int>(0, 99)(random);
  const int inside = std::uniform_int_distribution<int>(0, 55)(random);
  return StopAngleFor(r, inside);
}

int SpinPopup::SegmentAt(float angle) {
  // An angle of -30 folds to 330 and gives segment 5; 725 folds to 5 and gives segment 0. The
  // clamp covers a fold that rounds up to exactly 360.
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360.0f;
  return std::clamp(static_cast<int>(std::floor(a / 60.0f)), 0, kSegments - 1);
}

float SpinPopup::WheelAngle() const {
  if (!spinTrans) return 0;
  float a = std::fmod(spinTrans->transform().localEulerAngles().z, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself, which would break the half-open range.
  if (a >= 360.0f) a = 0;
  return a;
}

// Takes no payment: the callers settle that first. A call during a turn plays the sound and
// changes nothing else.
void SpinPopup::Spin() {
  Sound("spin_sound");
  if (isSpinning) return;
  isSpinning = true;
  Show(btnClickToStop, false);
  Show(btnClickCoin, false);
  Show(btnClickAds, false);
  if (!data) SetSpinData();
  const int a = ramdomAngleToRotate ? DrawStopAngle() : 0;
  StartStopButtonTiming();
  if (!spinTrans) {
    spdlog::error("SpinPopup: no wheel to turn");
    // Without a wheel the turn still lasts duration1 plus one second. WheelAngle then returns 0,
    // so segment 0 is paid.
    World::Current().scheduler().After(duration1 + 1.0, lifetime(), [this] {
      isSpinning = false;
      Show(btnClickCoin, true);
      RecieveItem();
    });
    return;
  }
  // The wheel starts from its resting angle folded into one turn, so every turn runs the full
  // z1 whatever the earlier turns left behind.
  Vec3 e = spinTrans->transform().localEulerAngles();
  e.z = WheelAngle();
  spinTrans->transform().SetLocalEulerAngles(e);
  // With the default z1, a drawn angle of 72 gives a target of 1872 degrees: five whole turns and
  // then 72. Keep z1 a multiple of 360, or the wheel rests away from the drawn segment and the
  // table's chances no longer hold.
  tweener = Tw::LocalRotate(spinTrans, Vec3{e.x, e.y, static_cast<float>(a) + z1}, duration1, RotateMode);
  tweener->SetEase(EaseType1)->OnComplete([this, life = lifetime()] {
    if (life.expired()) return;
    Sound("key_word_sound");
    // isSpinning stays set through this pause, so no other turn can start before the payout.
    World::Current().scheduler().After(1.0, lifetime(), [this] {
      isSpinning = false;
      Show(btnClickCoin, true);
      RecieveItem();
    });
  });
}

void SpinPopup::StartStopButtonTiming() {
  auto& timers = World::Current().scheduler();
  // With a duration1 of 5 the stop button is offered from about 1.67 to 3.33 seconds into the
  // turn.
  const double third = duration1 / 3.0;
  timers.After(third, lifetime(), [this] { Show(btnClickToStop, true); });
  timers.After(2 * third, lifetime(), [this] { Show(btnClickToStop, false); });
}

void SpinPopup::ClicKTapToStop() {
  // Only a turn under way can be stopped; a stray tap must not pay a second time.
  if (!isSpinning || !tweener || !tweener->IsActive()) return;
  isSpinning = false;
  tweener->Kill(false);
  Show(btnClickToStop, false);
  Show(btnClickCoin, false);
  Show(btnClickAds, false);
  Sound("spin_sound", false);
  Sound("key_word_sound");
  World::Current().scheduler().After(1.0, lifetime(), [this] {
    RecieveItem();
    isSpinning = false;
  });
}

// Pays by the angle the wheel really has, not by the draw, so a turn halted by a tap pays whatever
// segment it was halted on. An angle of 72 pays segment 1.
void SpinPopup::RecieveItem() {
  if (GameData::Instance().Vibrate().Value()) Device::Vibrate();
  const float theta = WheelAngle();
  const int segment = SegmentAt(theta);
  spdlog::info("Reward {}", theta);
  Show(btnClickCoin, true);
  Show(btnClickAds, true);
  // This also covers a null table, for which Segments is 0, before data is read below. The buttons
  // are already back by now, so the popup stays usable when nothing is paid.
  if (segment >= Segments()) {
    spdlog::error("SpinPopup: the wheel stopped on segment {}, which the spin table does not have; nothing paid", segment);
    return;
  }
  const SpinReward& s = data->spinReward[segment];
  RecievedItemMessage m;
  m.TypeReceiveItem = s.itemType;
  m.number = s.amount;
  m.activeBtnAds = false;
  m.AutoClose = true;
  MessageBus::Default().Publish(m);
}

void SpinPopup::ClicKCoin() {
  auto& profile = GameData::Instance();
  Analytics::LogEvent("spin_btt_coin_level_", profile.CurrentLevelPlay().Value());
  // Checked before the charge, because Spin would return without turning and the coins would be
  // gone. Holding exactly the price is enough.
  if (isSpinning) return;
  if (profile.Coin().Value() < NumberCoinUseToOneClick) {
    MessageBus::Default().Publish(ShowShopMessage{});
    return;
  }
  profile.Coin().SetValue(profile.Coin().Value() - NumberCoinUseToOneClick);
  Spin();
}

void SpinPopup::ClickWatchAds() {
  Analytics::LogEvent("spin_btt_video_level_", GameData::Instance().CurrentLevelPlay().Value());
  auto* ads = AdsManager::singleton();
  if (!ads) return;
  ads->ShowRewardedVideo([this, life = lifetime()](bool watched) {
    // The video can outlast the popup, so the lifetime is tested before Spin touches this.
    if (watched && !life.expired()) Spin();
  });
}

void SpinPopup::ClickClose() {
  if (isSpinning) return;
  PopupBase::ClickClose();
}

void SpinPopup::OnEnable() {
  PopupBase::OnEnable();
  StartButtonEffects();
}

// isSpinning and enableSpin are run state, so they are not among the registered fields.
TAVORO_COMPONENT(SpinPopup, "PopupBase") {
  t.Field("NumberCoinUseToOneClick", &SpinPopup::NumberCoinUseToOneClick);
  t.Field("spinTrans", &SpinPopup::spinTrans);
  t.Field("RotateMode", &SpinPopup::RotateMode);
  t.Field("btnClickToStop", &SpinPopup::btnClickToStop);
  t.Field("btnClickCoin", &SpinPopup::btnClickCoin);
  t.Field("btnClickAds", &SpinPopup::btnClickAds);
  t.Field("iconBomb", &SpinPopup::iconBomb);
  t.Field("iconCoin", &SpinPopup::iconCoin);
  t.Field("iconCoin1", &SpinPopup::iconCoin1);
  t.Field("iconCoin2", &SpinPopup::iconCoin2);
  t.Field("iconHint", &SpinPopup::iconHint);
  t.Field("icon", &SpinPopup::icon);
  t.Field("number", &SpinPopup::number);
  t.Field("ramdomAngleToRotate", &SpinPopup::ramdomAngleToRotate);
  t.Field("duration1", &SpinPopup::duration1);
  t.Field("EaseType1", &SpinPopup::EaseType1);
  t.Field("z1", &SpinPopup::z1);
  t.Method("ClicKCoin", &SpinPopup::ClicKCoin);
  t.Method("ClickWatchAds", &SpinPopup::ClickWatchAds);
  t.Method("ClicKTapToStop", &SpinPopup::ClicKTapToStop);
  t.Method("ClickClose", &SpinPopup::ClickClose);
  t.Method("SetSpinData", &SpinPopup::SetSpinData);
}

}  // namespace Tavoro
