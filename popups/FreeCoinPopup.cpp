/*
 * Turns presses on a popup of free offers into messages, videos, shares, page visits and stored
 * records. Awake decides which once-a-day buttons show; the spin, video and share presses later
 * pass through MarkUsedToday, which records the day and hides the button. The login and page
 * presses that leave a mark do so through SetFlagLater instead. Callbacks that come back late
 * carry the object's lifetime and check it, or are bound to it, before they touch a member. The
 * video's coins leave as a RecievedItemMessage, so the balance is not changed here.
 */
#include "popups/FreeCoinPopup.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/FreeGiftStore.h"
#include "data/GameData.h"
#include "data/IRemoteSettings.h"
#include "data/RemoteSettingProvider.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "messages/RecievedItemMessage.h"
#include "messages/SpinMessage.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"
#include "services/config/Endpoints.h"
#include "services/social/FacebookManager.h"
#include "services/social/SocialPages.h"

namespace Tavoro {

// Loads a config field through the type's own parser: the value is written back to text and handed
// to MoreGameConfig::Parse. When parsing fails, v keeps what it held. The specialization has to be
// declared before the registration below makes use of the codec.
template <> struct FieldCodec<MoreGameConfig> {
  static bool Decode(const Json& j, MoreGameConfig& v, LoadContext&) {
    auto parsed = MoreGameConfig::Parse(j.dump());
    if (!parsed) return false;
    v = std::move(*parsed);
    return true;
  }
};

namespace {
int PlayDay() { return GameData::Instance().CurrentDay().Value().currentDay; }

// Tolerates an unset node, so a prefab may leave out a button or a badge.
void SetActive(GameObject* node, bool active) {
  if (node) node->SetActive(active);
}
}  // namespace

FacebookManager* FreeCoinPopup::facebookManager() const { return FacebookManager::Find(); }

void FreeCoinPopup::Awake() {
  PopupBase::Awake();
  SetOffers();
  // Without a settings service both subscriptions stay as they were made. With one, neither
  // handler touches the offers, so a settings update leaves the buttons as they are.
  if (auto service = RemoteSettingProvider::Service()) {
    remoteUpdated_ = service->OnUpdated([] { spdlog::info("Handle Remote Settings Update"); });
    remoteCompleted_ = service->OnFetchCompleted([] {});
  }
}

void FreeCoinPopup::OnEnable() {
  PopupBase::OnEnable();
  // The first enabling runs before Start has set the flag, so only the sound is skipped; the base
  // hook has already run.
  if (!started_) return;
  if (auto* sm = SoundManager::singleton()) sm->PlaySound(openSound);
}

void FreeCoinPopup::Start() {
  PopupBase::Start();
  started_ = true;
}

void FreeCoinPopup::OnDestroy() {
  remoteUpdated_.Dispose();
  remoteCompleted_.Dispose();
  PopupBase::OnDestroy();
}

// Runs from Awake only, so a new day does not bring a button back while this object lives. A
// missing "FollowYoutube" flag reads as 0 and shows the badge; once the flag is 1, the next popup
// object hides it.
void FreeCoinPopup::SetOffers() {
  SetActive(btnSpin, FreeGiftStore::IsAvailable(FreeGiftStore::kSpinFreeGift));
  SetActive(btnAds, FreeGiftStore::IsAvailable(FreeGiftStore::kAdsFreeGift));
  SetActive(btnShare, FreeGiftStore::IsAvailable(FreeGiftStore::kShareFBFreeGift));
  SetActive(coinFollowYoutubeGO, GameData::Instance().Store().GetInt("FollowYoutube", 0) == 0);
  SetActive(coinFollowFbGO, false);
}

// The record does not depend on the button: it is written even when the button is unset.
void FreeCoinPopup::MarkUsedToday(const char* key, GameObject* button) {
  FreeGiftStore::MarkUsed(key);
  SetActive(button, false);
}

// The timer keeps the key's pointer, not its text, so callers must pass a string that outlives the
// delay, such as a literal. Only a flag at 0 is written: of two presses one second apart, the
// first timer stores 1 at second 3 and the second, at second 4, finds it and writes nothing.
void FreeCoinPopup::SetFlagLater(const char* key) {
  World::Current().scheduler().After(kFlagSeconds, lifetime(), [key] {
    auto& store = GameData::Instance().Store();
    if (store.GetInt(key, 0) == 0) store.SetInt(key, 1);
  });
}

void FreeCoinPopup::ClickSpin() {
  Analytics::LogEvent("freecoin_btt_spin_day_", PlayDay());
  // The day's spin is used up by the press itself; nothing here waits for the wheel's result.
  MessageBus::Default().Publish(SpinMessage{true});
  MarkUsedToday(FreeGiftStore::kSpinFreeGift, btnSpin);
}

void FreeCoinPopup::ClickAds() {
  Analytics::LogEvent("freecoin_btt_video_day_", PlayDay());
  AdsManager* ads = AdsManager::singleton();
  if (!ads) {
    // Returning before any record is made keeps the button for a later try.
    spdlog::warn("FreeCoinPopup: no rewarded-video service; the video offer stays");
    return;
  }
  // Copied now because the reply may come after the popup is gone, when coinWatchAds could no
  // longer be read.
  const int coins = coinWatchAds;
  ads->ShowRewardedVideo([this, life = lifetime(), coins](bool watched) {
    // A video broken off pays nothing and leaves the offer open.
    if (!watched) return;
    RecievedItemMessage reward;
    reward.TypeReceiveItem = ItemType::COIN;
    reward.number = coins;
    reward.activeBtnAds = false;
    // The reward popup then pays by itself after its delay, without waiting for a press.
    reward.AutoClose = true;
    MessageBus::Default().Publish(reward);
    // The video was watched: it counts as today's even if the popup went meanwhile.
    if (life.expired()) FreeGiftStore::MarkUsed(FreeGiftStore::kAdsFreeGift);
    else MarkUsedToday(FreeGiftStore::kAdsFreeGift, btnAds);
  });
}

void FreeCoinPopup::ClickShareFB() {
  Analytics::LogEvent("freecoin_btt_share_day_", PlayDay());
  FacebookManager* fb = facebookManager();
  if (!fb) {
    spdlog::warn("No social network service on this screen: nothing is shared");
    return;
  }
  // The day is recorded one second after the share reports back, not at the press. If the screen
  // goes before that, no record is made and the offer stays.
  fb->Share([this, life = lifetime()] {
    if (life.expired()) return;
    World::Current().scheduler().After(kShareRecordSeconds, life, [this] { MarkUsedToday(FreeGiftStore::kShareFBFreeGift, btnShare); });
  });
}

void FreeCoinPopup::ClickFollowFB() {
  Analytics::LogEvent("freecoin_btt_loginfb_day_", PlayDay());
  SocialPages::LogInThenOpen(facebookManager(), Endpoints::Current().makerPage, "maker's page");
  // The three seconds count from the press and do not depend on how the login ends.
  SetFlagLater("LogginFb");
}

void FreeCoinPopup::ClickJoinGroup() {
  Analytics::LogEvent("freecoin_btt_joingroup_day_", PlayDay());
  SocialPages::LogInThenOpen(facebookManager(), Endpoints::Current().groupPage, "maker's group page");
  // Saved data is found by this exact spelling, so changing it would lose flags already stored.
  SetFlagLater("joinGrounpFb");
}

void FreeCoinPopup::ClickYoutube() {
  Analytics::LogEvent("freecoin_btt_youtube_day_", PlayDay());
  SocialPages::Open(Endpoints::Current().videoChannel, "video channel");
  SetFlagLater("FollowYoutube");
}

void FreeCoinPopup::ClickFeedback() {
  Analytics::LogEvent("freecoin_btt_rate_day_", PlayDay());
  SocialPages::Open(Endpoints::Current().storePage, "store page");
}

void FreeCoinPopup::GenJsonFile() { SaveLoadDataFromResource::SaveItemInfo(moreGameConfig.ToJson().dump(1), "MoreGameConfig"); }

TAVORO_COMPONENT(FreeCoinPopup, "PopupBase") {
  t.Field("openSound", &FreeCoinPopup::openSound);
  t.Field("coinWatchAds", &FreeCoinPopup::coinWatchAds);
  t.Field("coinFollowFacebook", &FreeCoinPopup::coinFollowFacebook);
  t.Field("coinShareFacebook", &FreeCoinPopup::coinShareFacebook);
  t.Field("coinFollowYoutube", &FreeCoinPopup::coinFollowYoutube);
  t.Field("coinFollowYoutubeGO", &FreeCoinPopup::coinFollowYoutubeGO);
  t.Field("coinFollowFbGO", &FreeCoinPopup::coinFollowFbGO);
  t.Field("btnSpin", &FreeCoinPopup::btnSpin);
  t.Field("btnAds", &FreeCoinPopup::btnAds);
  t.Field("btnShare", &FreeCoinPopup::btnShare);
  t.Field("moreGameConfig", &FreeCoinPopup::moreGameConfig);
  t.Method("ClickSpin", &FreeCoinPopup::ClickSpin);
  t.Method("ClickAds", &FreeCoinPopup::ClickAds);
  t.Method("ClickShareFB", &FreeCoinPopup::ClickShareFB);
  t.Method("ClickFollowFB", &FreeCoinPopup::ClickFollowFB);
  t.Method("ClickJoinGroup", &FreeCoinPopup::ClickJoinGroup);
  t.Method("ClickYoutube", &FreeCoinPopup::ClickYoutube);
  t.Method("ClickFeedback", &FreeCoinPopup::ClickFeedback);
  t.Method("GenJsonFile", &FreeCoinPopup::GenJsonFile);
}

}  // namespace Tavoro
