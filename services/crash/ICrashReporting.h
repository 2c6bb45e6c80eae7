#pragma once

#include <functional>

namespace Tavoro {

// Whether crash reporting can run, as its dependency check finds.
enum class CrashDependencyStatus {
  Available = 0,
  // The data folder's crash folder cannot be made or written (full, read-only, missing).
  UnavailableStorage = 1,
  // The service has been switched off for this run.
  UnavailableDisabled = 2,
};

const char* CrashDependencyStatusName(CrashDependencyStatus status);

// The crash-reporting SDK as the game uses it: an asynchronous check that it can run, then its
// default instance, which starts it. A phone build puts the real SDK behind this.
class ICrashReporting {
 public:
  virtual ~ICrashReporting() = default;
  // `done` runs on the main thread, during a later frame.
  virtual void CheckAndFixDependenciesAsync(std::function<void(CrashDependencyStatus)> done) = 0;
  // Starts crash reporting (only after the check said Available).
  virtual void DefaultInstance() = 0;
};

}  // namespace Tavoro
