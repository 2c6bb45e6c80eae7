#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tavoro {

// The engine log: spdlog to standard output and, once a data directory is known, to "tavoro.log".
// One line per call; the texts the game logs are kept verbatim.
class Log {
 public:
  // Sets up the default logger. Safe to call again (e.g. when the data directory becomes known).
  // `keepLines`: also keep the latest lines in memory for Captured() (tests read them; the game does not).
  static void Init(const std::filesystem::path& dataDir, bool toConsole = true, bool keepLines = true);
  // Every line logged since the last ClearCaptured(); tests read what the game said.
  static std::vector<std::string> Captured();
  static void ClearCaptured();
  // The error and critical lines among them.
  static std::vector<std::string> CapturedErrors();
  // True when some captured line contains `text`.
  static bool Contains(const std::string& text);
  static int Count(const std::string& text);
};

}  // namespace Tavoro
