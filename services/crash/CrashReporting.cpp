/*
 * Keeps the shared crash-reporting object in a function-local static; Get fills an empty slot with
 * a desktop one that has no folder, so it never dereferences null.
 */
#include "services/crash/CrashReporting.h"

#include "services/crash/DesktopCrashReporting.h"

namespace Tavoro {
namespace {
std::shared_ptr<ICrashReporting>& Slot() {
  static std::shared_ptr<ICrashReporting> sdk;
  return sdk;
}
}  // namespace

void CrashReporting::Set(std::shared_ptr<ICrashReporting> sdk) { Slot() = std::move(sdk); }

ICrashReporting& CrashReporting::Get() {
  auto& s = Slot();
  if (!s) s = std::make_shared<DesktopCrashReporting>(std::filesystem::path{}, std::string{}, nullptr);
  return *s;
}

}  // namespace Tavoro
