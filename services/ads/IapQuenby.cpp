/*
 * Pays coins for watched videos, one at a time or in a series of up to three with a countdown
 * between them. In a series, NextVideo shows a video, OnVideo pays for it and starts the
 * countdown, and the countdown's end calls NextVideo again. The delayed steps of a series compare
 * their number with series_ and check running_, so an answer from a stopped series does nothing.
 */
#include "services/ads/IapQuenby.h"

#include <memory>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/RecievedItemMessage.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

namespace {
bool VideoReady() {
  // This makes the ads service if there is none; a fresh one has no providers yet, so the first
  // answer can be false.
  auto* ads = AdsManager::singleton();
  return ads && ads->IsReadyRewardVideo();
}
}  // namespace

void IapQuenby::PayCoins(int amount) {
  RecievedItemMessage m;
  m.TypeReceiveItem = ItemType::COIN;
  m.number = amount;
  m.activeBtnAds = false;
  m.AutoClose = true;
  MessageBus::Default().Publish(m);
}

void IapQuenby::ClickOneAds() {
  Analytics::LogEvent("shop_btt_video1_level_", GameData::Instance().CurrentLevelPlay().Value());
  auto* ads = AdsManager::singleton();
  if (!ads) return;
  // The amount is copied at the click, and the lifetime token covers a component destroyed while
  // the video plays.
  const int amount = coinOneAds;
  ads->ShowRewardedVideo([this, amount, life = lifetime()](bool watched) {
    if (watched && !life.expired()) PayCoins(amount);
  });
}

void IapQuenby::ClickThreeAds() {
  Analytics::LogEvent("shop_btt_video5_level_", GameData::Instance().CurrentLevelPlay().Value());
  if (running_ || !VideoReady()) return;
  running_ = true;
  ++series_;
  countVideo = 0;
  if (panel) panel->SetActive(true);
  if (txtWaiting) txtWaiting->text = "";
  NextVideo();
}

void IapQuenby::NextVideo() {
  if (!running_) return;
  // Counted before the readiness check, so it reads 1, 2 and 3 for the three videos.
  ++countVideo;
  if (!VideoReady()) {
    EndSeries();
    return;
  }
  if (countVideo < 4) {
    const long series = series_;
    AdsManager::singleton()->ShowRewardedVideo([this, series, life = lifetime()](bool complete) {
      if (!life.expired()) OnVideo(series, complete);
    });
  }
}

void IapQuenby::OnVideo(long series, bool complete) {
  if (series != series_ || !running_) return;
  // A video closed early pays nothing but still counts towards the three, and the series goes on.
  if (complete) PayCoins(coinThreeAds);
  if (countVideo > 2) {
    EndSeries();
    return;
  }
  // Starting from 3, the ticks show 2, 1 and 0, and the tick that reaches 0 also starts the next
  // video.
  auto left = std::make_shared<int>(secondsBetweenVideos);
  countdown_ = World::Current().scheduler().Interval(1.0, lifetime(), [this, left, series] {
    if (series != series_ || !running_) {
      countdown_.Cancel();
      return;
    }
    if (*left > 0) {
      --*left;
      if (txtWaiting) txtWaiting->text = "Waiting \n" + std::to_string(*left);
    }
    if (*left == 0) {
      // Cancelled first, since NextVideo can lead to a new countdown stored in the same handle.
      countdown_.Cancel();
      NextVideo();
    }
  });
}

void IapQuenby::EndSeries() {
  running_ = false;
  countdown_.Cancel();
  if (panel) panel->SetActive(false);
}

void IapQuenby::ClickStopWaiting() {
  if (!running_) return;
  // The new number makes a video still playing stale: its answer pays nothing, even if another
  // series has started by then.
  ++series_;
  EndSeries();
}

TAVORO_COMPONENT(IapQuenby, "") {
  t.Field("panel", &IapQuenby::panel);
  t.Field("txtWaiting", &IapQuenby::txtWaiting);
  t.Field("coinOneAds", &IapQuenby::coinOneAds);
  t.Field("coinThreeAds", &IapQuenby::coinThreeAds);
  t.Field("secondsBetweenVideos", &IapQuenby::secondsBetweenVideos);
  t.Method("ClickOneAds", &IapQuenby::ClickOneAds);
  t.Method("ClickThreeAds", &IapQuenby::ClickThreeAds);
  t.Method("ClickStopWaiting", &IapQuenby::ClickStopWaiting);
}

}  // namespace Tavoro
