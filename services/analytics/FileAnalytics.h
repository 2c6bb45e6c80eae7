#pragma once

#include "services/analytics/IAnalytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Tavoro {

// The desktop analytics service: appends one JSON object per line to "analytics.jsonl" in the data
// folder, {"time":"2024-05-01T09:30:00.250Z","event":"play_lv_3"} or
// {"time":...,"property":"app_remove","value":"3"}, flushed line by line, and echoes each to the log.
// A file that cannot be written is logged once; events then reach the log only.
class FileAnalytics : public IAnalytics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr const char* kFileName = "analytics.jsonl";

  // clock supplies the time stamps; the default reads the system clock.
  explicit FileAnalytics(const std::filesystem::path& dataDir, Clock clock = {});

  void LogEvent(const std::string& name) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  const std::filesystem::path& FilePath() const { return filePath; }

  // ISO-8601 in UTC with milliseconds: "2024-05-01T09:30:00.250Z".
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  void WriteLine(const std::string& line);

  std::filesystem::path filePath;
  Clock clock;
  std::ofstream out;
  bool failureReported = false;
};

}  // namespace Tavoro
