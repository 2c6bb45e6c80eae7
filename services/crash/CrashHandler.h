#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Tavoro {

// The process's last words. Once installed, a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) or std::terminate writes one report into the crash folder before the process dies as
// it would have: "crash-<start time>-<pid>.raw", a text with the reason, the time, the version,
// the scene and level of the moment and the backtrace (addresses with the names libunwind reads
// from the symbol tables, still mangled; CrashReportStore makes them readable on the next start).
//
// Inside the handler only async-signal-safe work happens: the file name and the fixed part of the
// report are made at Install, the scene and level sit in fixed buffers, numbers are formatted by
// hand, the main thread runs the handler on its own alternate stack (a stack overflow still gets a
// report) and libunwind is warmed up and set to cache nothing. A crash inside the handler finds
// every handler reset to the default and ends the process; it never loops.
class CrashHandler {
 public:
  // Installs the handlers (call on the main thread). Replaces an earlier installation; false when
  // the folder name is too long to keep.
  static bool Install(const std::filesystem::path& folder, const std::string& version);
  // Puts back the handlers that were there before (tests).
  static void Uninstall();
  static bool Installed();
  // The file the report of this run would be written to.
  static std::filesystem::path ReportPath();

  // What the player was doing, for the report: the screen's scene name (cut to 63 bytes) and
  // the level being played (0: none). Cheap; call on every scene change and level start.
  static void SetScene(std::string_view name);
  static void SetLevel(int level);

  // Tests only: a function run inside the handler just before the report is written.
  static void SetInsideHandlerHook(void (*hook)());
};

}  // namespace Tavoro
