/*
 * Serves frame timing through one shared pointer to the bound clock, so Bind must come before the
 * first read. Reading or scaling time with none bound logs a critical message and aborts.
 */
#include "engine/time/Time.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace Tavoro {
namespace {
TimeState* g_bound = nullptr;

TimeState& Now() {
  if (!g_bound) {
    spdlog::critical("No world is running");
    std::abort();
  }
  return *g_bound;
}
}  // namespace

void Time::Bind(TimeState* state) { g_bound = state; }
TimeState* Time::Bound() { return g_bound; }

float Time::deltaTime() { return Now().deltaTime; }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::time() { return Now().time; }
double Time::unscaledTime() { return Now().unscaledTime; }
long Time::frameCount() { return Now().frameCount; }
float Time::timeScale() { return Now().timeScale; }
// Negative input becomes 0: -0.5 is stored as 0.
void Time::SetTimeScale(float s) { Now().timeScale = s < 0 ? 0 : s; }

}  // namespace Tavoro
