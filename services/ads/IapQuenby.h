#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Scheduler.h"

namespace Tavoro {

class GameObject;
class Text;

// The shop's video offers: one video for a small coin reward, and a series of three videos with
// a countdown between them, each paying the larger reward. Coins are paid through the
// received-item popup.
class IapQuenby : public Component {
 public:
  // The waiting panel shown while the series of three runs, and its countdown label.
  GameObject* panel = nullptr;
  Text* txtWaiting = nullptr;
  // Videos started in the current series.
  int countVideo = 0;
  int coinOneAds = 60;
  int coinThreeAds = 100;
  int secondsBetweenVideos = 15;

  void ClickOneAds();
  void ClickThreeAds();
  // The panel's own way out: a series whose video never came back must not hold the shop.
  void ClickStopWaiting();

  bool SeriesRunning() const { return running_; }

 private:
  void NextVideo();
  void OnVideo(long series, bool complete);
  void EndSeries();
  void PayCoins(int amount);

  bool running_ = false;
  long series_ = 0;
  TimerHandle countdown_;
};

}  // namespace Tavoro
