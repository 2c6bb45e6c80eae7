#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tavoro {

// The ads SDK's rewarded-video object, as the game uses it: one video per object, loaded by a
// plain request, shown once, reporting its life through six events.
class IRewardedVideo {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> earnedReward;
    std::function<void()> closed;
    std::function<void(const std::string& message)> failedToShow;
  };
  virtual ~IRewardedVideo() = default;
  virtual void RegisterEvents(Events events) = 0;
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

// Makes the video object for an ad unit identifier.
using RewardedVideoFactory = std::function<std::unique_ptr<IRewardedVideo>(const std::string& unitId)>;

}  // namespace Tavoro
