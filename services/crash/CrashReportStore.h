#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tavoro {

// The crash folder between runs. A report the handler left ("crash-*.raw") is made readable on
// the next start: the mangled names of its backtrace are demangled and it is saved as
// "crash-*.txt" in its place, once. Only the newest kKept readable reports are kept; uploaded
// ones are removed. Every function here does file work: call them off the main thread.
class CrashReportStore {
 public:
  static constexpr size_t kKept = 10;
  static constexpr const char* kFolder = "crashes";

  explicit CrashReportStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

  // Makes the folder and proves that a file can be written in it; false with the reason.
  bool Prepare(std::string& why) const;
  // Turns every raw report into a readable one and returns those, oldest first; then removes
  // all but the newest kKept readable reports.
  std::vector<std::filesystem::path> ProcessNew() const;
  // The readable reports, oldest first.
  std::vector<std::filesystem::path> Reports() const;
  // The raw text of one handler's report with the backtrace's names demangled.
  static std::string MakeReadable(const std::string& raw);
  // The report's "reason: " line without its key ("SIGSEGV (invalid memory access), ...").
  static std::string Reason(const std::string& report);

 private:
  std::vector<std::filesystem::path> Files(const std::string& extension) const;
  std::filesystem::path folder_;
};

}  // namespace Tavoro
