/*
 * Keeps the player's accessibility settings in one shared state that setters change and readers
 * query directly, with no notice sent on a change.
 */
#include "engine/core/Accessibility.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace Tavoro {
namespace {
struct State {
  float textScale = 1;
  bool reducedMotion = false;
  bool colorVision = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

float Accessibility::TextScale() { return S().textScale; }

void Accessibility::SetTextScale(float scale) {
  // Out of range means back to 1, not to the nearest bound: 2.5 becomes 1. NaN needs the finite
  // test because both comparisons are false for it.
  if (!std::isfinite(scale) || scale < kMinTextScale || scale > kMaxTextScale) {
    spdlog::warn("Text scale {} is out of range ({} to {}); using 1", scale, kMinTextScale, kMaxTextScale);
    scale = 1;
  }
  S().textScale = scale;
}

bool Accessibility::ReducedMotion() { return S().reducedMotion; }
void Accessibility::SetReducedMotion(bool on) { S().reducedMotion = on; }
bool Accessibility::ColorVision() { return S().colorVision; }
void Accessibility::SetColorVision(bool on) { S().colorVision = on; }
void Accessibility::Reset() { S() = State{}; }

}  // namespace Tavoro
