#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

class GameObject;
class Graphic;

enum class TypeAnimTweening { PUNCH = 0, SCALE = 1 };

// How a popup's element moves when it opens and closes.
class IAnimTweening {
 public:
  virtual ~IAnimTweening() = default;
  virtual GameObject* Transform() const = 0;
  virtual void SetTransform(GameObject* element) = 0;
  virtual void Open(Vec3 punch, float durationOpen, int vibrato, int elasticity, Ease openType, std::function<void()> complete) = 0;
  virtual void Close(Vec3 closeValue, float durationClose, Ease closeType, std::function<void()> complete) = 0;
};

// Shared closing motion of both strategies, and the element they move.
class AnimTweeningBase : public IAnimTweening {
 public:
  GameObject* Transform() const override { return transform_; }
  void SetTransform(GameObject* element) override { transform_ = element; }
  void Close(Vec3 closeValue, float durationClose, Ease closeType, std::function<void()> complete) override;

 protected:
  // A new motion replaces the one still running, so a quick reopen is never hidden by an old close.
  void Replace(TweenPtr t);
  GameObject* transform_ = nullptr;
  TweenPtr running_;
};

// Opens with a springy punch of the scale.
class PunchAnim : public AnimTweeningBase {
 public:
  void Open(Vec3 punch, float durationOpen, int vibrato, int elasticity, Ease openType, std::function<void()> complete) override;
};

// Opens by scaling from (1, 1, 1) to `punch`, the popup's resting size.
class ScaleAnim : public AnimTweeningBase {
 public:
  void Open(Vec3 punch, float durationOpen, int vibrato, int elasticity, Ease openType, std::function<void()> complete) override;
};

// The motion settings of one popup.
class TweeningPopup : public Component {
 public:
  float durationOpen = 0.3f;
  float durationClose = 0.1f;
  Vec3 punch{0.1f, 0.1f, 0.1f};
  int vibrato = 1;
  int elasticity = 1;
  Vec3 closeValue{0, 0, 0};
  Ease openType = Ease::InBounce;
  Ease closeType = Ease::InSine;
  TypeAnimTweening typeAnimTweening = TypeAnimTweening::PUNCH;

  // The motion object, made on first use and reused.
  IAnimTweening* AnimTweening();
  // With reduced motion both are short fades of the whole popup instead of the scale motions.
  void Open(std::function<void()> complete = nullptr);
  void Close(std::function<void()> complete = nullptr);
  // A fade of the popup is under way.
  bool Fading() const;

  void OnDestroy() override;

 private:
  struct Faded {
    Graphic* graphic;
    Lifetime life;
    float alpha;
  };
  void Fade(bool in, std::function<void()> complete);
  // Ends a running fade with every graphic back at its own alpha.
  void EndFade();
  std::unique_ptr<IAnimTweening> animTweening;
  std::vector<Faded> faded_;
  TweenPtr fade_;
};

}  // namespace Tavoro
