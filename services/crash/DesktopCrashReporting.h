#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/crash/CrashReportStore.h"
#include "services/crash/ICrashReporting.h"
#include "services/net/IHttpClient.h"

namespace Tavoro {

// Crash reporting on a desktop, for real. The dependency check (on a worker thread) makes the
// data folder's "crashes/" and proves it writable, makes the reports of earlier crashes readable
// and keeps the newest ten. Starting then installs CrashHandler, logs "The last run crashed: ..."
// and records the analytics event kCrashEvent once for each new report, keeps the scene name in
// the handler's buffer from frame to frame, and, when an upload address is set, sends the
// reports one at a time (POST, text/plain) and removes each one the server accepts with a 2xx.
class DesktopCrashReporting : public ICrashReporting {
 public:
  static constexpr const char* kCrashEvent = "crash_last_run";

  DesktopCrashReporting(std::filesystem::path dataDir, std::string uploadUrl, std::shared_ptr<IHttpClient> http);

  void CheckAndFixDependenciesAsync(std::function<void(CrashDependencyStatus)> done) override;
  void DefaultInstance() override;

  // The reports the check found from earlier runs (known once the check is done).
  const std::vector<std::filesystem::path>& NewReports() const { return newReports_; }
  const CrashReportStore& store() const { return store_; }

 private:
  using Reports = std::vector<std::pair<std::filesystem::path, std::string>>;
  void UploadNext(Reports queue);
  void FollowScene();

  CrashReportStore store_;
  std::string uploadUrl_;
  std::shared_ptr<IHttpClient> http_;
  std::vector<std::filesystem::path> newReports_;
  // The new reports with their reasons, and the reports to send with their texts.
  Reports found_;
  Reports pending_;
  bool started_ = false;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tavoro
