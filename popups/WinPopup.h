#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MedalJson.h"
#include "data/RagePointConfig.h"
#include "engine/core/Math.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class IAnimSomeObjectEffect;
class Image;
class SkeletonAnimation;
class Slider;
class Text;
struct Sprite;

// The popup that opens once a level is solved (and its story has played): a cheering character,
// the player's medal, the rage bar filled by this win, the chest a full bar opens, and the ways
// on (next level, home, level map, one of two rewarded-video offers). Remade with every level.
class WinPopup : public PopupBase {
 public:
  // The cheering character and the chest beside the rage bar.
  SkeletonAnimation* skeletonView = nullptr;
  SkeletonAnimation* skeletonViewChest = nullptr;
  // Entrance animations and their idles: entry i of nameIdle follows entry i of nameStart.
  std::vector<std::string> nameStart;
  std::vector<std::string> nameIdle;
  std::string lockChest;
  std::string openChest;
  Slider* rangeSlider = nullptr;
  int previousRagePoint = 0;
  float durationRage = 2;
  Ease easyType = Ease::InSine;
  // True while the chest opens; every button is ignored meanwhile.
  bool hasAnimOpenChest = false;
  GameObject* btnSpin = nullptr;
  GameObject* btnAds = nullptr;
  Image* medal = nullptr;
  // Medal picture per medal level, level 1 first.
  std::vector<std::string> pathMedalSprites;
  std::vector<IAnimSomeObjectEffect*> animSomeObjectEffects;

  // Pictures that stand in when a skeleton's data is missing: the character, and the chest with
  // its closed and open looks.
  GameObject* characterPicture = nullptr;
  Image* chestPicture = nullptr;
  std::shared_ptr<Sprite> chestClosedSprite;
  std::shared_ptr<Sprite> chestOpenSprite;

  // The solved key word, and under it what it means (part of speech and one or two senses);
  // meaningLabel's object is hidden for a word the dictionary does not hold.
  Text* keyWordLabel = nullptr;
  Text* meaningLabel = nullptr;
  int meaningPosSize = 30;
  std::string meaningPosColor = "#9A6B3A";

  void ClickNext();
  void ClickHome();
  void ClickMenu();
  void ClickWatchAds();
  void ClickSpin();
  // Developer operation: ten medal experience points.
  void ClickPlusExpMedal();

  // The entrance chosen for the last win (index into nameStart), -1 before any.
  int lastEntrance() const { return lastEntrance_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowStep();
  void ShowMeaning();
  // By value: a roll-over inside the handler rewrites the observed value under a reference.
  void OnRagePoint(RagePointConfig v);
  void OnMedal(const MedalJson& m);
  void OpenChest();
  void ChestOpened();
  // Home and Menu: latched while their switch runs, free again when it could not leave.
  void LeaveTo(void (*load)());
  // Leaving is held back from the moment a win fills the bar until its chest has paid, so the
  // reward of a full bar is never lost to an early tap.
  bool Blocked() const { return hasAnimOpenChest || chestDue_ || leaving_; }

  std::function<void()> show_;
  bool doneAds = false;
  bool leaving_ = false;
  bool chestDue_ = false;
  int lastEntrance_ = -1;
  std::optional<Vec2> wordAt_;  // where the word label sits above a meaning
  Subscription disposable2;
  Subscription medalSubscription_;
  Subscription chestListener_;
  TweenPtr rageTween_;
};

}  // namespace Tavoro
