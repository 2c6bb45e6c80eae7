#pragma once

#include <functional>

namespace Tavoro {

// One ad provider behind AdsManager: keeps a rewarded video loaded, shows it on request and
// reports once, on the main loop, whether the player earned the reward.
class IAdsManager {
 public:
  virtual ~IAdsManager() = default;
  // Starts loading the identifiers and the first video.
  virtual void Init() = 0;
  // A video is loaded and can be shown now.
  virtual bool IsReadyVideo() = 0;
  // Shows the loaded video; cbRewardedVideo(true) when it was watched to its reward.
  virtual void ShowVideoReward(std::function<void(bool)> cbRewardedVideo) = 0;
};

}  // namespace Tavoro
