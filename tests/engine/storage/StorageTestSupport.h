/*
 * Gives storage tests a throwaway folder, a capture of log output, and file helpers that move
 * bytes unchanged. A test points a store at a TempDir, starts a LogCapture before the call it
 * wants to watch, then checks the files and the counted lines. Both classes undo their work in
 * their destructors, so a store declared after its TempDir closes its files before the folder
 * goes.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Tavoro::Testing {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so this string must be writable and holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavoro-storage-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    path = pattern;
  }
  ~TempDir() {
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// Sends everything logged while it lives to a string, so tests can check what the player's log shows.
class LogCapture {
 public:
  LogCapture() : previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream);
    // Level first, then the message, so a test can count "error Preference store ..." as one piece
    // of text.
    sink->set_pattern("%l %v");
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string Text() const { return stream.str(); }
  // Lines that contain text.
  int Count(const std::string& text) const {
    std::istringstream lines(stream.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
      count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
  }

 private:
  // The sink writes through a reference to this stream, so the destructor restores the old default
  // logger before the members go.
  std::ostringstream stream;
  std::shared_ptr<spdlog::logger> previous;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in dir that start with prefix, sorted.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can only match at the very start of the name.
    if (name.rfind(prefix, 0) == 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Tavoro::Testing
