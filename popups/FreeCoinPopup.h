#pragma once

#include <string>

#include "data/MoreGameConfig.h"
#include "engine/reactive/Subscription.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class FacebookManager;
class GameObject;

// The home screen's free offers ("Prefabs/FreeCoinPopup"): a free spin, a video for coins and a
// share, each once per calendar day (their FreeGiftStore records), the maker's page, group and
// video channel (flags set three seconds after the press), and the rate link. Every press logs
// its event with the stored play-day number.
//
// The once-a-day offers are set when the popup object is made and then only follow the presses;
// timers are bound to the object, so closing the popup keeps them and leaving the screen drops them.
class FreeCoinPopup : public PopupBase {
 public:
  // Played each time the popup opens.
  std::string openSound = "popup_show";

  static constexpr const char* kPrefab = "Prefabs/FreeCoinPopup";
  static constexpr double kFlagSeconds = 3.0;
  static constexpr double kShareRecordSeconds = 1.0;

  int coinWatchAds = 200;
  // Held for the social offers; no offer pays them.
  int coinFollowFacebook = 200;
  int coinShareFacebook = 200;
  int coinFollowYoutube = 200;
  // The badge on the video-channel offer, while it was never used.
  GameObject* coinFollowYoutubeGO = nullptr;
  // The badge on the social-page offer: always hidden.
  GameObject* coinFollowFbGO = nullptr;
  GameObject* btnSpin = nullptr;
  GameObject* btnAds = nullptr;
  GameObject* btnShare = nullptr;
  // The maker's other games, written out by GenJsonFile only.
  MoreGameConfig moreGameConfig;

  // The social-network service among the loaded objects, looked up on every read.
  FacebookManager* facebookManager() const;

  void ClickSpin();
  void ClickAds();
  void ClickShareFB();
  void ClickFollowFB();
  void ClickJoinGroup();
  void ClickYoutube();
  void ClickFeedback();
  // Developer operation: moreGameConfig as the text file "MoreGameConfig".
  void GenJsonFile();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Made enabled before the screen hides it: no opening sound for that.
  bool started_ = false;
  void SetOffers();
  // Stores today under key and hides button.
  void MarkUsedToday(const char* key, GameObject* button);
  void SetFlagLater(const char* key);
  Subscription remoteUpdated_;
  Subscription remoteCompleted_;
};

}  // namespace Tavoro
