/*
 * Runs the dependency check once until reset, and starts the default instance from the check's
 * callback when the status is Available.
 */
#include "services/crash/CrashlyticsInit.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "services/crash/CrashReporting.h"

namespace Tavoro {

TAVORO_COMPONENT(CrashlyticsInit, "") {}

namespace {
bool g_ran = false;
}  // namespace

void CrashlyticsInit::Start() { Run(); }

void CrashlyticsInit::Run() {
  if (g_ran) return;
  // Set before the check answers, so another Run during the wait returns at once.
  g_ran = true;
  CrashReporting::Get().CheckAndFixDependenciesAsync([](CrashDependencyStatus status) {
    if (status == CrashDependencyStatus::Available) CrashReporting::Get().DefaultInstance();
    else spdlog::error("Crash reporting cannot start: dependency status {}", CrashDependencyStatusName(status));
  });
}

void CrashlyticsInit::ResetForTests() { g_ran = false; }

}  // namespace Tavoro
