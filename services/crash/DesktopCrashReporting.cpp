/*
 * Checks the crash folder on a worker, then starts reporting from what the check found. The worker
 * fills a CheckResult and touches no member; the second callback moves it into found_ and
 * pending_, which DefaultInstance then logs and uploads. So the check has to finish before
 * DefaultInstance, or there is nothing to log or send. Uploads form a chain in which each accepted
 * report starts the next.
 */
#include "services/crash/DesktopCrashReporting.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "engine/scene/World.h"
#include "services/BuildInfo.h"
#include "services/analytics/Analytics.h"
#include "services/crash/CrashHandler.h"

namespace Tavoro {
namespace {

struct CheckResult {
  CrashDependencyStatus status = CrashDependencyStatus::Available;
  std::string why;
  // New reports with their reasons.
  std::vector<std::pair<std::filesystem::path, std::string>> found;
  // Every report waiting to be sent, with its text.
  std::vector<std::pair<std::filesystem::path, std::string>> pending;
};

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const char* CrashDependencyStatusName(CrashDependencyStatus status) {
  switch (status) {
    case CrashDependencyStatus::Available: return "Available";
    case CrashDependencyStatus::UnavailableStorage: return "UnavailableStorage";
    case CrashDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
  }
  return "Unknown";
}

// An empty data folder stays empty instead of becoming the relative path "crashes"; the check
// reads the empty path as UnavailableDisabled.
DesktopCrashReporting::DesktopCrashReporting(std::filesystem::path dataDir, std::string uploadUrl, std::shared_ptr<IHttpClient> http)
    : store_(dataDir.empty() ? std::filesystem::path{} : dataDir / CrashReportStore::kFolder), uploadUrl_(std::move(uploadUrl)), http_(std::move(http)) {}

void DesktopCrashReporting::CheckAndFixDependenciesAsync(std::function<void(CrashDependencyStatus)> done) {
  if (!World::HasCurrent()) return;
  // The worker gets its own copy of the store and a plain bool, so it does not read this object
  // from another thread.
  const CrashReportStore store = store_;
  const bool upload = !uploadUrl_.empty() && http_;
  World::Current().scheduler().RunOnWorker(
      [store, upload] {
        CheckResult r;
        if (store.folder().empty()) {
          r.status = CrashDependencyStatus::UnavailableDisabled;
          r.why = "no data folder";
          return r;
        }
        if (!store.Prepare(r.why)) {
          r.status = CrashDependencyStatus::UnavailableStorage;
          return r;
        }
        for (const auto& file : store.ProcessNew()) r.found.emplace_back(file, CrashReportStore::Reason(ReadAll(file)));
        // Read after ProcessNew, so the list holds the new reports and older unsent ones, without
        // those just trimmed.
        if (upload)
          for (const auto& file : store.Reports()) r.pending.emplace_back(file, ReadAll(file));
        return r;
      },
      [this, done = std::move(done)](CheckResult r) {
        if (r.status != CrashDependencyStatus::Available) spdlog::debug("Crash reporting: {}", r.why);
        newReports_.clear();
        // The paths are copied here because the next statement moves the whole list away.
        for (auto& [file, reason] : r.found) newReports_.push_back(file);
        found_ = std::move(r.found);
        pending_ = std::move(r.pending);
        if (done) done(r.status);
      },
      alive_);
}

void DesktopCrashReporting::DefaultInstance() {
  // A second call would install the handlers again and log the same crashes twice.
  if (started_) return;
  started_ = true;
  FollowScene();
  if (CrashHandler::Install(store_.folder(), BuildInfo::Version())) spdlog::info("Crash reporting on: reports go to {}", store_.folder().string());
  else spdlog::error("Crash reporting: the folder {} has too long a name", store_.folder().string());
  for (const auto& [file, reason] : found_) {
    spdlog::warn("The last run crashed: {} (report {})", reason, file.filename().string());
    Analytics::LogEvent(kCrashEvent);
  }
  UploadNext(std::move(pending_));
}

void DesktopCrashReporting::FollowScene() {
  if (!World::HasCurrent()) return;
  // The start value is no ordinary scene name, so the first call passes on even the empty name
  // used when there is no scene. The pointer lets the copy given to EveryFrame share the name
  // already set by the direct call.
  auto follow = [last = std::make_shared<std::string>("\x01")] {
    if (!World::HasCurrent()) return false;
    Scene* scene = World::Current().ActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name != *last) {
      *last = name;
      CrashHandler::SetScene(name);
    }
    return true;
  };
  follow();
  World::Current().scheduler().EveryFrame(alive_, follow);
}

void DesktopCrashReporting::UploadNext(Reports queue) {
  if (queue.empty() || uploadUrl_.empty() || !http_) return;
  // The pair is moved into a new object, so file and text outlive the erase of the queue's front.
  auto [file, text] = std::move(queue.front());
  queue.erase(queue.begin());
  HttpRequest request = HttpRequest::Post(uploadUrl_, std::move(text), "text/plain; charset=utf-8");
  request.headers.emplace_back("X-Crash-Report", file.filename().string());
  request.totalTimeout = std::chrono::seconds(30);
  request.maxBytes = 64 * 1024;
  // The remaining queue travels inside the callback, so one request is out at a time. With three
  // reports and the second refused, the first is deleted and the other two stay on disk.
  http_->Send(std::move(request), alive_, [this, file, queue = std::move(queue)](HttpResponse response) mutable {
    if (!response.Ok()) {
      // The server is down or refuses: the rest waits for the next start too.
      spdlog::warn("Crash report {} not sent ({}); kept for the next start", file.filename().string(), response.Describe());
      return;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    spdlog::info("Crash report {} sent", file.filename().string());
    UploadNext(std::move(queue));
  });
}

}  // namespace Tavoro
