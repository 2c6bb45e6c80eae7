#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace Tavoro {
namespace {

constexpr size_t kLogFileBytes = size_t{4} << 20;

// Keeps the most recent lines in memory so tests and the script runner can read the log.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    errors_.clear();
  }
  std::vector<std::string> Errors() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {errors_.begin(), errors_.end()};
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.emplace_back(msg.payload.data(), msg.payload.size());
    if (lines_.size() > 20000) lines_.pop_front();
    if (msg.level >= spdlog::level::err) {
      errors_.push_back(lines_.back());
      if (errors_.size() > 1000) errors_.pop_front();
    }
  }
  void flush_() override {}

 private:
  std::deque<std::string> lines_;
  std::deque<std::string> errors_;
};

std::shared_ptr<CaptureSink>& Capture() {
  static auto sink = std::make_shared<CaptureSink>();
  return sink;
}

}  // namespace

void Log::Init(const std::filesystem::path& dataDir, bool toConsole, bool keepLines) {
  std::vector<spdlog::sink_ptr> sinks;
  if (toConsole) sinks.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
  if (!dataDir.empty()) {
    try {
      std::filesystem::create_directories(dataDir);
      // A long-played game would otherwise grow its log without end: past the size it moves to
      // tavoro.1.log (the one before it goes), so the last two stretches of play are kept.
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "tavoro.log").string(), kLogFileBytes, 1));
    } catch (const std::exception& e) {
      // Logging to the console alone is a sound fallback for an unwritable data directory.
      fprintf(stderr, "Cannot open the log file in %s: %s\n", dataDir.string().c_str(), e.what());
    }
  }
  if (keepLines) sinks.push_back(Capture());
  auto logger = std::make_shared<spdlog::logger>("tavoro", sinks.begin(), sinks.end());
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

std::vector<std::string> Log::Captured() { return Capture()->Lines(); }
void Log::ClearCaptured() { Capture()->Clear(); }
std::vector<std::string> Log::CapturedErrors() { return Capture()->Errors(); }
bool Log::Contains(const std::string& text) { return Count(text) > 0; }
int Log::Count(const std::string& text) {
  int n = 0;
  for (const auto& l : Captured())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace Tavoro
