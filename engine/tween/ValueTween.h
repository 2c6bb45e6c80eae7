#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Rotation.h"
#include "engine/tween/Tween.h"

namespace Tavoro {

// Moves a value from wherever it is when the tween starts to `end`. T needs Lerp(T, T, float).
template <typename T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  // shortestAngles: treat the value as Euler angles in degrees and turn the short way round.
  ValueTween(Getter getter, Setter setter, T end, float duration, bool shortestAngles = false)
      : Tween(duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        shortestAngles_(shortestAngles) {}

 protected:
  void Begin() override {
    if (getter_) start_ = getter_();
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vec3>) {
      if (shortestAngles_) end_ = ShortestAngleEnd(start_, end_);
    }
  }

  void Apply(float eased, int) override {
    if (!setter_) return;
    // The ends are written as given so that a finished tween lands exactly on its value.
    if (eased == 1.0f) {
      setter_(end_);
    } else if (eased == 0.0f) {
      setter_(start_);
    } else {
      setter_(Lerp(start_, end_, eased));
    }
  }

  void ReleaseBindings() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  bool shortestAngles_;
};

}  // namespace Tavoro
