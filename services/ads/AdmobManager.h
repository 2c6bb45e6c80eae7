#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/AdmobData.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IRewardedVideo.h"

namespace Tavoro {

// The provider that drives the ads SDK's rewarded video: one video loaded ahead, shown on request,
// its result handed to the caller two frames after it closes, then the next video requested.
class AdmobManager : public IAdsManager {
 public:
  AdmobManager();
  ~AdmobManager() override;

  void Init() override;
  bool IsReadyVideo() override;
  void ShowVideoReward(std::function<void(bool)> cbRewardedVideo) override;

  // The caller waiting for the video now showing, or none.
  std::function<void(bool)> cbRewardedVideo;

  // How video objects are made (the desktop stand-in unless a test or a phone build sets another).
  static RewardedVideoFactory& VideoFactory();

  // The SDK's events.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void HandleRewardedAdFailedToShow(const std::string& message);

  bool completeRewardForTests() const { return completeReward; }

 private:
  // The identifiers, loaded on the spot when the asynchronous load has not delivered them.
  AdmobData* Admod();
  void RequestRewardBasedVideo();

  std::shared_ptr<AdmobData> admob;
  std::unique_ptr<IRewardedVideo> rewardedAd;
  bool completeReward = false;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tavoro
