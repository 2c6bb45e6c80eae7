#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "messages/TypeCompleteGamplayUIAnim.h"

namespace Tavoro {

class Animator;
class GameObject;
class GameplayManager;
class Image;
class Text;

// The gameplay screen's heads-up display: coin, level, bomb and extra-word counters, the pause,
// level-map, extra-word, bomb, shop, video and spin buttons, the staged In/Out animation of the
// screen's UI (two priority groups) and the background behind a story scene.
class GameplayUI : public Component {
 public:
  // Shows a rewarded video and reports whether it was watched to its reward. The game installs
  // the ads service here; without one the request is logged and nothing is paid.
  using RewardedVideoFn = std::function<void(std::function<void(bool)>)>;
  static RewardedVideoFn& RewardedVideo();

  GameObject* winPopup = nullptr;
  GameObject* pausePopup = nullptr;
  Text* coin = nullptr;
  Text* level = nullptr;
  Text* bomb = nullptr;
  // Shown instead of the bomb count when no bomb is left (its text comes from the scene).
  Text* bombCoin = nullptr;
  Text* extraWord = nullptr;
  // Shaken while the extra-word meter is full.
  GameObject* btnExtra = nullptr;
  int coinGetAds = 35;
  bool activeAnimBtnExtra = false;
  GameplayManager* gameplayManager = nullptr;
  GameObject* btnBomb = nullptr;
  GameObject* btnSpin = nullptr;
  GameObject* btnAds = nullptr;
  // The screen background (a node with an Image) and its two pictures.
  GameObject* bg = nullptr;
  std::shared_ptr<Sprite> square, bgSprite;
  float durationShake = 1;
  float strengthShake = 90;
  int vibratoShake = 10;
  int loopShake = -1;
  TweenPtr tweenShake;
  std::vector<Animator*> animatorspriorityFirst;
  std::vector<Animator*> animatorsprioritySecond;
  std::string trigggerAnimUI;
  std::function<void(int, TypeCompleteGamplayUIAnim)> cbAnim;
  std::vector<Subscription> disposable;
  bool animEffect = false;
  // Look: the extra-word ring, filled as the meter fills (optional).
  Image* extraRing = nullptr;

  // Button handlers. All but ClickBomb do nothing during the effect lock or any tutorial.
  void ClickPause();
  void ClickLevel();
  void ClicKExtraWord();
  // Refused during the effect lock, and during a tutorial other than the bomb or hint one.
  void ClickBomb();
  void ClickShop();
  void ClickAds();
  void ClickSpin();
  void ShowWinPopup();

  // "In": first group enters (the second follows each report); "Out": both groups leave at once.
  void SetAnim(const std::string& trigger);
  // Background under a story (square, black at 40 %) or the plain background (bgSprite, white).
  void SetBgAAnim(bool hasAnim);
  // The same after switching the background image on or off.
  void SetBgAAnim(bool hasAnim, bool enableBgAnim);
  // An animated part finished a clip: tell the controller, and bring in the second group after "In".
  void CompleteAnimPriorityFirstUI(int inOrOut, TypeCompleteGamplayUIAnim typeComplete);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool ButtonsLocked() const;
  void RedrawExtraWord(int found, int needed);
  static void Fire(Animator* a, const std::string& trigger);
  bool started_ = false;
};

}  // namespace Tavoro
