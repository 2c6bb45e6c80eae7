/*
 * Shows rewards one at a time and pays them into the profile. A message goes through Handle to
 * Show, or into the queue while an unpaid item is on screen; GetCoin, by press or by timer, pays,
 * hides and calls up the next. unpaid_ guards against paying twice, and the shown_ number ties
 * timers and video replies to the item they were started for.
 */
#include "popups/ReceiveItemPopup.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/EffectUIMessage.h"
#include "services/ads/AdsManager.h"

namespace Tavoro {

namespace {
void PublishCoinFlight() {
  EffectUIMessage m;
  m.isOff = false;
  m.posEnd = Vec3{0, 0, 0};
  MessageBus::Default().Publish(m);
}
}  // namespace

// Subscribed here rather than in Start, so a reward that arrives before Start is not missed.
void ReceiveItemPopup::Awake() {
  PopupBase::Awake();
  AddTo(MessageBus::Default().Receive<RecievedItemMessage>([this](const RecievedItemMessage& m) { Handle(m); }));
}

void ReceiveItemPopup::Start() {
  // A reward shown before Start must not be hidden again by the base hook, which would switch the
  // object off by default.
  if (!enablePoup) PopupBase::Start();
}

void ReceiveItemPopup::OnDisable() {
  PopupBase::OnDisable();
  // Coins fly to the counter whenever a coin reward leaves the screen (not when the screen goes).
  if (enablePoup && typeReceiveItem == ItemType::COIN && !gameObject()->IsDestroyed()) PublishCoinFlight();
}

void ReceiveItemPopup::Handle(const RecievedItemMessage& m) {
  spdlog::info("RecievedItemMessage");
  enablePoup = true;
  if (unpaid_ && gameObject()->activeSelf()) {
    queue_.push_back(m);
    return;
  }
  Show(m);
}

void ReceiveItemPopup::Show(const RecievedItemMessage& m) {
  unpaid_ = true;
  // Each item gets its own number. If item 3 is taken by hand and item 4 is on show when the timer
  // of 3 fires, 3 is not 4 and nothing is paid early.
  const long id = ++shown_;
  gameObject()->SetActive(true);
  SetValueRecieveItem(m.TypeReceiveItem, m.number, m.activeBtnAds);
  if (bgSpin) bgSpin->SetActive(!m.AutoClose);
  if (btnAds) btnAds->SetActive(!m.AutoClose);
  if (m.AutoClose)
    World::Current().scheduler().After(timeAutoClose, lifetime(), [this, id] {
      if (id == shown_ && unpaid_) GetCoin();
    });
}

void ReceiveItemPopup::SetValueRecieveItem(ItemType type, int amount, bool activeBtnAds) {
  number = amount;
  typeReceiveItem = type;
  if (btnAds) btnAds->SetActive(activeBtnAds);
  if (imageReward) imageReward->sprite = type == ItemType::BOMB ? bomb : coin;
  if (numberTxt) numberTxt->text = "+" + std::to_string(amount);
}

void ReceiveItemPopup::ClickAds() {
  // Hidden before the video starts, so one item cannot be doubled again by a second press.
  if (btnAds) btnAds->SetActive(false);
  auto* ads = AdsManager::singleton();
  if (!ads) return;
  const long id = shown_;
  ads->ShowRewardedVideo([this, id, life = lifetime()](bool watched) {
    // A reply for an earlier item must not double the one now on show.
    if (life.expired() || id != shown_) return;
    // A reward of 5 becomes 10 and the label "+10"; GetCoin then pays the doubled number. An
    // unwatched video leaves it at 5.
    if (watched) number *= 2;
    if (numberTxt) numberTxt->text = "+" + std::to_string(number);
  });
}

void ReceiveItemPopup::GetCoin() {
  if (unpaid_) {
    // Cleared before paying, so a second call only hides the popup. With 100 coins and a reward of
    // 200 the first call gives 300, and another press leaves it at 300.
    unpaid_ = false;
    auto& profile = GameData::Instance();
    if (typeReceiveItem == ItemType::COIN) {
      if (auto* sound = SoundManager::singleton()) sound->PlaySound("get_coins");
      profile.Coin().SetValue(profile.Coin().Value() + number);
      PublishCoinFlight();
    } else {
      // Every item that is not coins goes into the one booster stock.
      profile.Bomb().SetValue(profile.Bomb().Value() + number);
    }
  }
  gameObject()->SetActive(false);
  if (!queue_.empty()) {
    // The next reward opens a frame later, so the close and the new opening read as two popups.
    World::Current().scheduler().AfterFrames(1, lifetime(), [this] {
      // A new reward may have opened during that frame, as the popup was hidden. The queue then
      // waits until that one is paid, when GetCoin schedules this again.
      if (queue_.empty() || unpaid_) return;
      RecievedItemMessage next = queue_.front();
      queue_.pop_front();
      Show(next);
    });
  }
}

TAVORO_COMPONENT(ReceiveItemPopup, "PopupBase") {
  t.Field("btnAds", &ReceiveItemPopup::btnAds);
  t.Field("imageReward", &ReceiveItemPopup::imageReward);
  t.Field("numberTxt", &ReceiveItemPopup::numberTxt);
  t.Field("bomb", &ReceiveItemPopup::bomb);
  t.Field("coin", &ReceiveItemPopup::coin);
  t.Field("number", &ReceiveItemPopup::number);
  t.Field("typeReceiveItem", &ReceiveItemPopup::typeReceiveItem);
  t.Field("bgSpin", &ReceiveItemPopup::bgSpin);
  t.Field("timeAutoClose", &ReceiveItemPopup::timeAutoClose);
  t.Method("ClickAds", &ReceiveItemPopup::ClickAds);
  t.Method("GetCoin", &ReceiveItemPopup::GetCoin);
}

}  // namespace Tavoro
