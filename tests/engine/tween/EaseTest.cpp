/*
 * Checks the easing curves as plain functions from progress to eased value, and the conversion
 * between curves and their names. Some tests walk the whole enum for rules shared by all curves,
 * while others compare chosen points with values worked out by hand. SCOPED_TRACE or a streamed
 * message names the curve, so a failure inside a loop can be traced to its row.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Tavoro {
namespace {

// Relies on the enum's values being contiguous, with Unset first and InOutBounce last. A curve
// added after InOutBounce would be left out of the tests that use this list until the bound is
// moved.
std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    all.push_back(static_cast<Ease>(i));
  }
  return all;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease ease : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Both ends are compared exactly, since a tween should land on its target and not merely near
    // it.
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    // Out-of-range and broken input is clamped, never passed on.
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
    // NaN compares false with every number, so a clamp built on plain comparisons could let it
    // through.
    EXPECT_EQ(EvaluateEase(ease, std::nanf("")), 0.0f);
  }
}

// One point on a curve: the progress t and the value expected there.
struct Known {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownValuesOfTheStandardCurves) {
  // Sine of 45 and of 60 degrees. InSine at 0.5 is 1 - cos(45°), about 0.2929; InCirc at 0.5 is 1
  // - sqrt(1 - 0.25), about 0.1340.
  const float kRoot2Half = std::sqrt(2.0f) / 2.0f;
  const float kRoot3Half = std::sqrt(3.0f) / 2.0f;
  // InOut curves play the In curve at half size up to the middle, so InOutQuad at 0.25 is half of
  // InQuad at 0.5: 0.25 / 2 = 0.125. InExpo at 0.5 is 2^-5 = 0.03125.
  const Known table[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::Linear, 0.2f, 0.2f},
      {Ease::InSine, 0.5f, 1.0f - kRoot2Half},
      {Ease::OutSine, 0.5f, kRoot2Half},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, (1.0f - kRoot2Half) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.5f, 0.5f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1.0f - kRoot3Half},
      {Ease::OutCirc, 0.5f, kRoot3Half},
      {Ease::InOutCirc, 0.5f, 0.5f},
      // Back curves dip below 0 (In) or overshoot 1 (Out) by the classic 1.70158 factor.
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBack, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch of the floor
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBounce, 0.25f, 0.5f * 0.234375f},
  };
  for (const Known& row : table) {
    SCOPED_TRACE(std::string(EaseName(row.ease)) + " at " + std::to_string(row.t));
    EXPECT_NEAR(EvaluateEase(row.ease, row.t), row.expected, 1e-4f);
  }
}

TEST(Ease, UnsetPlaysTheDefaultOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) {
    EXPECT_EQ(EvaluateEase(Ease::Unset, t), EvaluateEase(Ease::OutQuad, t)) << t;
  }
}

// For example, OutQuad at 0.1 is 0.19 and InQuad at 0.9 is 0.81. InOut curves have no partner here
// because each mirrors itself.
TEST(Ease, InAndOutCurvesMirrorEachOther) {
  // Out(t) = 1 - In(1 - t) for every family; a swapped pair in the table would break this.
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},     {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
      {Ease::InBounce, Ease::OutBounce},
  };
  for (const auto& [in, out] : pairs) {
    for (float t : {0.1f, 0.35f, 0.6f, 0.85f}) {
      SCOPED_TRACE(std::string(EaseName(in)) + " at " + std::to_string(t));
      EXPECT_NEAR(EvaluateEase(out, t), 1.0f - EvaluateEase(in, 1.0f - t), 2e-3f);
    }
  }
}

TEST(Ease, NamesRoundTripAndParseLeniently) {
  for (Ease ease : AllEases()) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(ease), parsed)) << EaseName(ease);
    EXPECT_EQ(parsed, ease);
  }
  // Letter case, hyphens, underscores and spaces make no difference to the match.
  const std::pair<const char*, Ease> accepted[] = {
      {"linear", Ease::Linear},       {"InBounce", Ease::InBounce},   {"inoutsine", Ease::InOutSine},
      {"OUTBACK", Ease::OutBack},     {"in-bounce", Ease::InBounce},  {"in_sine", Ease::InSine},
      {"Out Elastic", Ease::OutElastic},
  };
  for (const auto& [name, expected] : accepted) {
    // Unset is not among the expected results, so a parse that reports success without writing its
    // output is caught.
    Ease parsed = Ease::Unset;
    EXPECT_TRUE(ParseEase(name, parsed)) << name;
    EXPECT_EQ(parsed, expected) << name;
  }
  // Near misses must fail: a family prefix alone, a valid name with extra letters, and a separator
  // with no letters at all.
  for (const char* name : {"", "Bouncy", "InOutSineX", "In", "OutQuadratic", "-"}) {
    // None of the rejected names resembles InCirc, so a change to it shows that a failed parse
    // wrote to its output.
    Ease parsed = Ease::InCirc;
    EXPECT_FALSE(ParseEase(name, parsed)) << name;
    EXPECT_EQ(parsed, Ease::InCirc) << "left alone on failure: " << name;
  }
}

// Checks both sides of the upper bound: a number far beyond the enum, and its last real value,
// which must keep its own name.
TEST(Ease, NameOfAValueOutsideTheEnumIsUnset) {
  EXPECT_EQ(EaseName(static_cast<Ease>(999)), "Unset");
  EXPECT_EQ(EaseName(Ease::InOutBounce), "InOutBounce");
}

}  // namespace
}  // namespace Tavoro
