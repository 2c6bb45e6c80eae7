#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "gameplay/BaseLetterBox.h"

namespace Tavoro {

class SkeletonAnimation;

// One tile of the letter pool. A tap hides it, sends LetterBoxMessage(-1, letter) on its stream
// and then tells every callback of notificationToManager. A bomb or an extra word removes it for
// good with its removal animation; it hides itself when that animation completes.
class SelectLetterBox : public BaseLetterBox<SelectLetterBox> {
 public:
  // The tile's letter occurs in the key word.
  bool mainKey = false;
  // Removed by a bomb.
  bool bombAcitve = false;
  // Removed after an extra word.
  bool disableByExtraWord = false;
  // The removal animation's graphic: on the tile or its nearest ancestor that has one.
  SkeletonAnimation* skeletonView = nullptr;
  std::string nameAnim = "anim";
  bool canClick = true;
  // Told after each accepted tap.
  std::vector<std::function<void(SelectLetterBox*)>> notificationToManager;
  // A tutorial holds the tile.
  bool tutorial = false;
  // Look: the tile's picture and letter, shrunk away on removal and popped back on return.
  GameObject* face = nullptr;
  float removeShrinkSeconds = 0.3f;
  // Width the removal skeleton is drawn for; it is scaled to the tile's width (0: left as drawn).
  float skeletonDesignWidth = 160;

  // The tile shows a (the hint argument is not used).
  void SetLetter(const std::string& a, std::shared_ptr<Subject<CallbackObserverable>> observable, bool hint) override;
  // Accepted only when canClick, no tutorial, no effect lock and someone listens.
  void OnClick() override;
  // After the extra word w: a used decoy whose letter is in w leaves for good; others come back
  // unless already removed.
  void CheckWord(const std::string& w);
  // Back in the pool, taking taps.
  void ShowText();
  // Removed by a bomb: removal animation, letter emptied.
  void SetBombActive();
  void CanClickButton(bool active) { canClick = active; }
  void SetTutorial(bool value) { tutorial = value; }
  // The tile is shown.
  bool CanClickObject() const;
  SelectLetterBox* GetT() override { return this; }

  // The tile's letter ("" once removed).
  std::string Letter() const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void PlayRemoval();
  std::string letter_;
  Subscription skeletonListener_;
  bool listening_ = false;
};

}  // namespace Tavoro
