#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Rotation.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

class Animator;

// An attention effect on a button, switched on and off as a group.
class IHandleEffectAnimButton {
 public:
  virtual ~IHandleEffectAnimButton() = default;
  virtual void HandleAnim(bool enable) = 0;
};

class BaseEffectAnimButton : public Component, public IHandleEffectAnimButton {
 public:
  float duration = 1;
  int vibrato = 1;
  int loop = -1;
  TweenPtr tween;
  void HandleAnim(bool enable) override {}

 protected:
  // Stops the running effect where it stands (its completion does not run).
  void StopEffect();
};

class PunchEffectAnim : public BaseEffectAnimButton {
 public:
  Vec3 punch{0.1f, 0.1f, 0.1f};
  void HandleAnim(bool enable) override;

 private:
  float elasticity = 1;
};

class RotationEffectAnim : public BaseEffectAnimButton {
 public:
  int z1 = 720;
  Ease EaseType1 = Ease::Unset;
  RotateMode rotateMode = RotateMode::FastBeyond360;
  void HandleAnim(bool enable) override;
};

class ShakeEffefctAnim : public BaseEffectAnimButton {
 public:
  float strength = 10;
  void HandleAnim(bool enable) override;
};

// A decoration's entrance, opened by the screen that shows it.
class IAnimSomeObjectEffect {
 public:
  virtual ~IAnimSomeObjectEffect() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

class AnimSomeObjectEffect : public Component, public IAnimSomeObjectEffect {
 public:
  float delayTime = 1;
  void Close() override {}
  void Open() override {}
};

// Appears after a delay with a punch of its scale.
class AnimByTweeing : public AnimSomeObjectEffect {
 public:
  Vec3 punch{0.1f, 0.1f, 0.1f};
  float duration = 1;
  int vibrato = 2;
  float elasticity = 1;
  int loop = 1;
  void Open() override;

 private:
  TweenPtr tween;
};

// Fires its animator's "In" trigger after a delay.
class AnimBtnByAnimator : public AnimSomeObjectEffect {
 public:
  Animator* animator = nullptr;
  void Open() override;
  void CompleteAnim() {}
};

}  // namespace Tavoro
