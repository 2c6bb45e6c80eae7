#pragma once

namespace Tavoro {

// Player settings that the engine itself honours: the text renderer scales labels, the motion
// helpers hold still instead of shaking, outcome looks switch to their high-contrast pictures.
// The game stores them and sets them here; every reader asks at the moment it draws or moves, so
// a change shows at once. Main thread only.
class Accessibility {
 public:
  static constexpr float kLargeTextScale = 1.25f;
  static constexpr float kMinTextScale = 1.0f;
  static constexpr float kMaxTextScale = 2.0f;
  // How long the fades last that stand in for flights and springy openings.
  static constexpr float kFadeSeconds = 0.15f;

  static float TextScale();
  // Clamped to [kMinTextScale, kMaxTextScale]; anything else (NaN included) is logged and becomes 1.
  static void SetTextScale(float scale);
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  static bool ColorVision();
  static void SetColorVision(bool on);
  // Back to the defaults (tests: every case starts plain).
  static void Reset();
};

}  // namespace Tavoro
