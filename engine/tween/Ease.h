#pragma once

#include <string_view>

namespace Tavoro {

// Easing curves by their usual names. Unset means "whatever the tween facility uses by default"
// (OutQuad), so a designer can leave the field alone on a screen object.
enum class Ease {
  Unset,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease a tween gets when it sets none (or sets Unset).
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (t is clamped). Both ends are exact: 0 gives 0 and 1 gives 1, even
// for curves whose textbook formula misses them by a hair (expo, elastic). Back and elastic curves
// leave 0..1 in between, as they should.
float EvaluateEase(Ease ease, float t);

// Reads "Linear", "InBounce", "inoutsine"... case-insensitively; '-', '_' and spaces are ignored so
// "in-bounce" works too. Returns false and leaves out alone for an unknown name.
bool ParseEase(std::string_view name, Ease& out);

// The canonical name ("InOutSine"); "Unset" for Unset and for values outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace Tavoro
