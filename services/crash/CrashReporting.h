#pragma once

#include <memory>

#include "services/crash/ICrashReporting.h"

namespace Tavoro {

// The process-wide crash-reporting SDK. Until one is set, one whose check says
// UnavailableDisabled (the app sets the desktop one for its data folder).
class CrashReporting {
 public:
  static void Set(std::shared_ptr<ICrashReporting> sdk);
  static ICrashReporting& Get();
};

}  // namespace Tavoro
