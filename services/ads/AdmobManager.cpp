/*
 * Keeps a cycle of rewarded videos going: the identifiers load, a video object is made and loaded,
 * it is shown, and its close leads to the caller's answer and the next request. Between the
 * events, completeReward holds the result and cbRewardedVideo the caller, and both are emptied
 * before the answer is given. The alive_ token ties delayed work to this object's life.
 */
#include "services/ads/AdmobManager.h"

#include <spdlog/spdlog.h>

#include "data/SaveLoadDataFromResource.h"
#include "engine/scene/World.h"
#include "services/ads/AdsManager.h"
#include "services/ads/DesktopRewardedVideo.h"

namespace Tavoro {

AdmobManager::AdmobManager() = default;
// Dropping the token makes the callback left by Init return early instead of touching a destroyed
// object.
AdmobManager::~AdmobManager() { alive_.reset(); }

RewardedVideoFactory& AdmobManager::VideoFactory() {
  // The behaviour is read when a video is made, so changing it leaves a video already loaded as it
  // was.
  static RewardedVideoFactory factory = [](const std::string& unitId) -> std::unique_ptr<IRewardedVideo> {
    return std::make_unique<DesktopRewardedVideo>(unitId, AdsManager::DesktopBehaviour());
  };
  return factory;
}

AdmobData* AdmobManager::Admod() {
  if (!admob) admob = SaveLoadDataFromResource::LoadAdmodData();
  return admob.get();
}

void AdmobManager::Init() {
  // The callback holds the token weakly: a strong copy would never expire and the check below
  // would be useless.
  std::weak_ptr<const int> alive = alive_;
  SaveLoadDataFromResource::LoadDataSourceAsync<AdmobData>(SaveLoadDataFromResource::kAdmobData, [this, alive](std::shared_ptr<AdmobData> data) {
    if (alive.expired()) return;
    admob = std::move(data);
    RequestRewardBasedVideo();
  });
}

void AdmobManager::RequestRewardBasedVideo() {
  AdmobData* ids = Admod();
  // Without the identifiers resource the record's test identifiers serve.
  const std::string unit = ids ? ids->rewardedVideoIdAndroid : AdmobData{}.rewardedVideoIdAndroid;
  auto& factory = VideoFactory();
  if (!factory) return;
  // Assigning destroys the previous video object, so this must not run inside one of that object's
  // own events. The close handler therefore reaches it through the scheduler.
  rewardedAd = factory(unit);
  if (!rewardedAd) return;
  IRewardedVideo::Events events;
  events.loaded = [this] { HandleRewardedAdLoaded(); };
  events.failedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
  events.opening = [this] { HandleRewardedAdOpening(); };
  events.earnedReward = [this] { HandleUserEarnedReward(); };
  events.closed = [this] { HandleRewardedAdClosed(); };
  events.failedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
  // Events are registered before the load starts, so no answer can come before there is a handler
  // for it.
  rewardedAd->RegisterEvents(std::move(events));
  rewardedAd->LoadAd();
}

bool AdmobManager::IsReadyVideo() { return rewardedAd && rewardedAd->IsLoaded(); }

void AdmobManager::ShowVideoReward(std::function<void(bool)> cb) {
  // Cleared for each show, so only an earned-reward event from this video can turn the result
  // true.
  completeReward = false;
  cbRewardedVideo = std::move(cb);
  if (rewardedAd) rewardedAd->Show();
}

void AdmobManager::HandleRewardedAdLoaded() { spdlog::info("HandleRewardedAdLoaded event received"); }

void AdmobManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  spdlog::info("HandleRewardedAdFailedToLoad event received with message: {}", message);
}

void AdmobManager::HandleRewardedAdOpening() { spdlog::info("HandleRewardedAdOpening event received"); }

void AdmobManager::HandleUserEarnedReward() { completeReward = true; }

void AdmobManager::HandleRewardedAdFailedToShow(const std::string& message) {
  completeReward = false;
  spdlog::info("HandleRewardedAdFailedToShow event received with message: {}", message);
}

void AdmobManager::HandleRewardedAdClosed() {
  spdlog::info("HandleRewardedAdClosed event received");
  if (!World::HasCurrent()) return;
  // The handler does no game work itself: the result step runs on the main loop two frames on.
  World::Current().scheduler().AfterFrames(2, alive_, [this] {
    // The callback and result are taken out and the fields reset before the call, so whatever the
    // callback stores here by asking for another video is not wiped afterwards.
    auto cb = std::move(cbRewardedVideo);
    cbRewardedVideo = nullptr;
    const bool reward = completeReward;
    completeReward = false;
    if (cb) cb(reward);
    RequestRewardBasedVideo();
  });
}

}  // namespace Tavoro
