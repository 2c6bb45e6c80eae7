/*
 * Turns each event or property into one JSON line, stamped by the injected clock, and appends it
 * to a file opened once in the constructor. Both logging methods echo to the log first and then
 * share WriteLine, so a broken file never stops the log output. One flag keeps file trouble from
 * being reported more than once.
 */
#include "services/analytics/FileAnalytics.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <ctime>
#include <system_error>

namespace Tavoro {

namespace {

// The SDK takes any text, but JSON needs valid UTF-8: a broken byte becomes U+FFFD instead of an
// exception in the middle of a button press.
std::string Dump(const nlohmann::ordered_json& object) {
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& dataDir, Clock clock_)
    : filePath(dataDir / kFileName), clock(std::move(clock_)) {
  if (!clock) {
    clock = [] { return std::chrono::system_clock::now(); };
  }
  std::error_code ec;
  // An error here is not checked, because a missing folder makes the open below fail and that is
  // reported.
  std::filesystem::create_directories(dataDir, ec);
  out.open(filePath, std::ios::out | std::ios::app | std::ios::binary);
  if (!out) {
    spdlog::error("Cannot open the analytics file {}; events go to the log only", filePath.string());
    failureReported = true;
  }
}

std::string FileAnalytics::FormatTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps the millisecond part within 0 to 999 even before 1970:
  // -250 ms gives second -1 and part 750.
  const auto millis = floor<milliseconds>(time);
  const auto seconds = floor<std::chrono::seconds>(millis);
  const std::time_t whole = system_clock::to_time_t(seconds);
  std::tm utc{};
  if (gmtime_r(&whole, &utc) == nullptr) {
    return "0000-00-00T00:00:00.000Z";  // beyond what the C library can express; never a real clock
  }
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
  char result[48];
  std::snprintf(result, sizeof result, "%s.%03dZ", date, static_cast<int>((millis - seconds).count()));
  return result;
}

void FileAnalytics::LogEvent(const std::string& name) {
  spdlog::info("Analytics event {}", name);
  // The ordered variant writes keys in insertion order, so the time comes first.
  nlohmann::ordered_json line;
  line["time"] = FormatTime(clock());
  line["event"] = name;
  WriteLine(Dump(line));
}

void FileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  spdlog::info("Analytics user property {} = {}", name, value);
  nlohmann::ordered_json line;
  line["time"] = FormatTime(clock());
  line["property"] = name;
  line["value"] = value;
  WriteLine(Dump(line));
}

void FileAnalytics::WriteLine(const std::string& line) {
  if (!out.is_open()) {
    return;
  }
  out << line << '\n';
  // Flushing hands each line over at once and brings a write error into the stream state tested
  // next.
  out.flush();
  if (!out && !failureReported) {
    spdlog::error("Cannot write to the analytics file {}; events go to the log only", filePath.string());
    failureReported = true;
  }
}

}  // namespace Tavoro
