/*
 * Maps each ease to a tweeny curve and translates between eases and their names. EvaluateEase
 * clamps progress first and then picks the curve in a switch, while ParseEase and EaseName share
 * the kEases table, one scanning it and the other indexing it. That index works because a
 * compile-time check ties the table's order to the enum. A new ease therefore needs an enumerator,
 * a table entry at the same position and a case in the switch.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

#include <tweeny.h>

namespace Tavoro {

namespace {

struct EaseEntry {
  Ease ease;
  std::string_view name;
};

// The size is written out, so it has to grow with the enum. Too few entries would leave
// zero-filled ones at the end, whose ease of 0 fails the order check below.
constexpr std::array<EaseEntry, 32> kEases = {{
    {Ease::Unset, "Unset"},
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

constexpr bool TableFollowsEnum() {
  for (size_t i = 0; i < kEases.size(); ++i) {
    if (static_cast<size_t>(kEases[i].ease) != i) return false;
  }
  return true;
}
static_assert(TableFollowsEnum(), "EaseName indexes the table by enum value");

// The curves come from tweeny, run on the unit interval.
template <typename Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InQuad: return Run(E::quadraticIn, t);
    // Shares OutQuad's curve. kDefaultEase is not read here, so changing the default means moving
    // this label as well.
    case Ease::Unset:
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
  }
  // Reached only by a value cast from outside the enum, which plays like Unset.
  return Run(E::quadraticOut, t);
}

bool ParseEase(std::string_view name, Ease& out) {
  // Compare letter by letter, skipping separators on the caller's side only.
  auto matches = [name](std::string_view canonical) {
    // Counts the letters of canonical matched so far; for "in-bounce" it skips the dash and ends
    // at 8, the length of "InBounce".
    size_t k = 0;
    for (char ch : name) {
      if (ch == '-' || ch == '_' || ch == ' ') continue;
      if (k >= canonical.size()) return false;
      if (std::tolower(static_cast<unsigned char>(ch)) !=
          std::tolower(static_cast<unsigned char>(canonical[k]))) {
        return false;
      }
      ++k;
    }
    // A mere prefix such as "In" stops at 2 of the 6 letters of "InSine" and is refused, as is an
    // empty name.
    return k == canonical.size();
  };
  for (const EaseEntry& entry : kEases) {
    if (matches(entry.name)) {
      out = entry.ease;
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<size_t>(ease);
  // A negative value turns into a huge index here, so this one test covers both ends.
  if (index < kEases.size()) return kEases[index].name;
  return kEases[0].name;
}

}  // namespace Tavoro
