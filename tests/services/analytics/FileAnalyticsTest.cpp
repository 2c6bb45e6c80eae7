/*
 * Checks that analytics calls become lines of JSON in a file, that the same calls are echoed to
 * the log, and that the in-memory recorder keeps what it was given. The file tests write into a
 * temporary folder, most with a stepping clock that makes the timestamps predictable, and read the
 * file back as raw lines or parsed JSON. Calls go in through the IAnalytics interface or the
 * concrete class. For the log test the default spdlog logger is swapped for one that writes into a
 * string.
 */
#include "services/analytics/FileAnalytics.h"
#include "services/analytics/RecordingAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Tavoro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Owns a unique folder for the length of a test. It must not be copied, since the first copy to go
// would delete the folder under the other.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tavoro-analytics-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string.
    // Without a folder no test could go on, and ASSERT macros cannot be used in a constructor, so
    // the process is aborted.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // The overload with an error code reports failure through it instead of throwing, which
    // matters inside a destructor.
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// While this object lives, everything sent to the default logger lands in its stream. The sink
// keeps a reference to that stream, so the destructor puts the old logger back before the members
// are destroyed.
class LogCapture {
 public:
  LogCapture() : previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream);
    // Level and message only, without a time, so tests can search for text such as "error Cannot
    // open".
    sink->set_pattern("%l %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
  }
  ~LogCapture() { spdlog::set_default_logger(previous); }
  std::string Text() const { return stream.str(); }

 private:
  std::ostringstream stream;
  std::shared_ptr<spdlog::logger> previous;
};

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  // The newline that ends the last record does not produce an extra empty entry, and a file that
  // cannot be opened gives an empty list.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

system_clock::time_point At(int year, int month, int day, int hour, int minute, int second, int millis) {
  // The parameter hides the chrono type of the same name, hence the full qualification. The result
  // counts from the epoch in UTC, with no local time zone involved.
  const sys_days date = std::chrono::year(year) / month / day;
  return date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
}

// A clock that starts at a fixed time and moves a quarter second per reading.
FileAnalytics::Clock SteppingClock(system_clock::time_point start) {
  // The time sits behind a shared pointer so that copies of the returned clock advance together,
  // and so that the lambda can change it without being mutable.
  auto now = std::make_shared<system_clock::time_point>(start);
  return [now] {
    // Taken before the step, so the first reading is the start itself: 0, 250, then 500
    // milliseconds.
    const auto reading = *now;
    *now += milliseconds(250);
    return reading;
  };
}

TEST(FileAnalytics, FormatsTimesAsUtcIsoWithMilliseconds) {
  // The edge cases are the epoch, a leap day, and milliseconds padded to three digits (7 becomes
  // 007). Extra microseconds are cut off, not rounded: 250.999 ms prints as 250. One millisecond
  // before the epoch must fall on the previous day, so negative times have to round down.
  const std::pair<system_clock::time_point, const char*> cases[] = {
      {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {At(2024, 2, 29, 23, 59, 59, 999), "2024-02-29T23:59:59.999Z"},
      {At(2031, 12, 31, 0, 0, 0, 7), "2031-12-31T00:00:00.007Z"},
      {At(2024, 5, 1, 9, 30, 0, 250) + microseconds(999), "2024-05-01T09:30:00.250Z"},
      {system_clock::time_point{} - milliseconds(1), "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& [time, expected] : cases) {
    EXPECT_EQ(FileAnalytics::FormatTime(time), expected);
  }
}

TEST(FileAnalytics, WritesOneJsonObjectPerLineAsItHappens) {
  TempDir dir;
  FileAnalytics analytics(dir.path, SteppingClock(At(2024, 5, 1, 9, 30, 0, 0)));
  IAnalytics& service = analytics;
  service.SetUserProperty("app_remove", "12");
  service.LogEvent("play_lv_12");
  service.LogEvent("wrong_lv_12");

  // Read while the service is still alive: every line is already on disk.
  EXPECT_EQ(analytics.FilePath(), dir.path / "analytics.jsonl");
  // Compared as raw text, so key order and spacing are part of the format. The times also show
  // that the clock is read once for each record.
  EXPECT_EQ(Lines(dir.path / "analytics.jsonl"),
            (std::vector<std::string>{
                R"({"time":"2024-05-01T09:30:00.000Z","property":"app_remove","value":"12"})",
                R"({"time":"2024-05-01T09:30:00.250Z","event":"play_lv_12"})",
                R"({"time":"2024-05-01T09:30:00.500Z","event":"wrong_lv_12"})",
            }));
}

TEST(FileAnalytics, AppendsToTheFileOfEarlierRuns) {
  TempDir dir;
  // The temporary is destroyed at the end of the statement, so the next line opens the file as a
  // later run would.
  FileAnalytics(dir.path, SteppingClock(At(2024, 1, 1, 0, 0, 0, 0))).LogEvent("main_btt_play_day_1");
  FileAnalytics(dir.path, SteppingClock(At(2024, 1, 2, 0, 0, 0, 0))).LogEvent("main_btt_play_day_2");
  const auto lines = Lines(dir.path / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "main_btt_play_day_1");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "main_btt_play_day_2");
}

TEST(FileAnalytics, NamesThatNeedEscapingStayOnOneLine) {
  TempDir dir;
  FileAnalytics analytics(dir.path, SteppingClock(At(2024, 1, 1, 0, 0, 0, 0)));
  const std::string names[] = {"quote\"and\\backslash", "new\nline", "tab\tand\x01control", "ünïcödé"};
  for (const std::string& name : names) {
    analytics.LogEvent(name);
  }
  analytics.SetUserProperty("odd\"name", "line\nbreak");
  analytics.LogEvent("broken \xff\xfe utf8");  // must not throw out of a button press

  const auto lines = Lines(dir.path / "analytics.jsonl");
  // Four events, one property and one event with broken text make six lines. An unescaped newline
  // in any name would raise the count.
  ASSERT_EQ(lines.size(), std::size(names) + 2);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // Parsing the line back must give the original name, whichever escape form the writer chose.
    EXPECT_EQ(nlohmann::json::parse(lines[i])["event"], names[i]);
  }
  const auto property = nlohmann::json::parse(lines[4]);
  EXPECT_EQ(property["property"], "odd\"name");
  EXPECT_EQ(property["value"], "line\nbreak");
  // The two bytes that are not valid UTF-8 each come back as the replacement character U+FFFD,
  // which is EF BF BD in UTF-8.
  EXPECT_EQ(nlohmann::json::parse(lines[5])["event"], "broken \xEF\xBF\xBD\xEF\xBF\xBD utf8");
}

TEST(FileAnalytics, EchoesToTheLogAndKeepsGoingWhenTheFileCannotBeWritten) {
  TempDir dir;
  // A plain file in the place of a parent folder makes creating the path below it fail, whatever
  // rights the test runs with.
  std::ofstream(dir.path / "blocker") << "a file, not a folder";
  // Installed before the service is built, so messages logged by its constructor are captured too.
  LogCapture log;
  FileAnalytics analytics(dir.path / "blocker" / "data");
  analytics.LogEvent("win_lv_3");
  analytics.SetUserProperty("app_remove", "4");
  analytics.LogEvent("win_lv_4");
  const std::string text = log.Text();
  EXPECT_NE(text.find("error Cannot open the analytics file"), std::string::npos) << text;
  // Searches on from just past the first "error", so three failed writes may leave only one error
  // in the log.
  EXPECT_EQ(text.find("error", text.find("error") + 1), std::string::npos) << "logged more than once:\n" << text;
  EXPECT_NE(text.find("info Analytics event win_lv_3"), std::string::npos) << text;
  EXPECT_NE(text.find("info Analytics event win_lv_4"), std::string::npos) << text;
  EXPECT_NE(text.find("app_remove"), std::string::npos) << text;
}

TEST(RecordingAnalytics, KeepsEventsInOrderAndTheLatestPropertyValue) {
  RecordingAnalytics recording;
  IAnalytics& service = recording;
  service.LogEvent("play_lv_1");
  service.SetUserProperty("app_remove", "1");
  service.LogEvent("wrong_lv_1");
  service.LogEvent("wrong_lv_1");
  service.SetUserProperty("app_remove", "2");
  EXPECT_EQ(recording.Events(), (std::vector<std::string>{"play_lv_1", "wrong_lv_1", "wrong_lv_1"}));
  EXPECT_EQ(recording.Count("wrong_lv_1"), 2u);
  // Count matches whole names, so a shared prefix finds nothing.
  EXPECT_EQ(recording.Count("wrong_lv_"), 0u);
  EXPECT_EQ(recording.Property("app_remove"), "2");
  // Property gives the latest value, while the history keeps both calls.
  EXPECT_EQ(recording.PropertyHistory().size(), 2u);
}

}  // namespace
}  // namespace Tavoro
