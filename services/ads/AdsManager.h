#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "services/ads/DesktopAdsBehaviour.h"
#include "services/ads/IAdsManager.h"

namespace Tavoro {

// The one entry point of rewarded videos for every screen. Lives on a service object that
// survives scene changes; a second copy removes itself.
class AdsManager : public Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/AdsManager";

  // The service; made from "Prefabs/AdsManager" (in the survivors' scene) when there is none.
  static AdsManager* singleton();
  static AdsManager* Registered() { return _instance; }

  // cbVideo runs once, on the main loop, with true when the reward was earned; it never runs when
  // no video is ready or the video fails to show.
  void ShowRewardedVideo(std::function<void(bool)> cbVideo);
  bool IsReadyRewardVideo();

  // The desktop stand-in's behaviour for videos requested from now on (the command line's --ads).
  static void SetDesktopBehaviour(DesktopAdsBehaviour behaviour);
  static DesktopAdsBehaviour DesktopBehaviour();

  // The providers, none until the service's first frame.
  const std::vector<std::unique_ptr<IAdsManager>>* providers() const { return adsManagers.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static AdsManager* _instance;
  std::unique_ptr<std::vector<std::unique_ptr<IAdsManager>>> adsManagers;
  bool duplicate_ = false;
};

}  // namespace Tavoro
