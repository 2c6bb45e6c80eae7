#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "services/ads/DesktopAdsBehaviour.h"
#include "services/ads/IRewardedVideo.h"

namespace Tavoro {

class Button;
class GameObject;
class Image;
class Text;

// The desktop stand-in for the SDK's rewarded video. Loading takes a frame; showing puts a
// full-screen card ("Prefabs/AdsRewardedVideo") over every screen with a countdown and a close
// button. The reward is earned when the countdown ends; closing earlier earns nothing. Events are
// raised in the SDK's order: opening, earned reward (when earned), closed.
class DesktopRewardedVideo : public IRewardedVideo {
 public:
  static constexpr const char* kCardPrefab = "Prefabs/AdsRewardedVideo";

  DesktopRewardedVideo(std::string unitId, DesktopAdsBehaviour behaviour);
  ~DesktopRewardedVideo() override;

  void RegisterEvents(Events events) override { events_ = std::move(events); }
  void LoadAd() override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;

  // The card calls these.
  void CountdownEnded();
  void CardClosed();

  // Length of the "video" in seconds of game time.
  static double& VideoSeconds();

 private:
  std::string unitId_;
  DesktopAdsBehaviour behaviour_;
  Events events_;
  bool loaded_ = false;
  bool showing_ = false;
  bool earned_ = false;
  GameObject* card_ = nullptr;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// The full-screen card of a desktop video: an animated film with a countdown, a progress bar and a
// close button.
class DesktopVideoCard : public Component {
 public:
  Text* countdownText = nullptr;
  Text* captionText = nullptr;
  Image* progressFill = nullptr;
  GameObject* film = nullptr;
  Button* closeButton = nullptr;

  // Starts the countdown; the video object hears about its end and the close.
  void Begin(DesktopRewardedVideo* owner, std::weak_ptr<const int> ownerAlive, double seconds, bool autoClose, double autoCloseAfter);
  void ClickCloseVideo();
  void Update() override;

 private:
  DesktopRewardedVideo* owner_ = nullptr;
  std::weak_ptr<const int> ownerAlive_;
  double total_ = 5;
  double elapsed_ = 0;
  double autoCloseAfter_ = -1;
  bool ended_ = false;
  bool closed_ = false;
};

}  // namespace Tavoro
