#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tavoro::Test {

// The built `tavoro` executable next to the test executables.
std::filesystem::path GameBinary();

// A shell command run to its end: its exit code (-1 when it did not exit normally) and what it
// printed on both outputs.
struct ShellResult {
  int code = -1;
  std::string output;
};
ShellResult RunShell(const std::string& command);

// A run of the real game in a child process (offscreen video, no sound); its output is read as
// it comes. The child is killed when the object goes.
class GameProcess {
 public:
  explicit GameProcess(std::vector<std::string> args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Reads output until it holds `text` (false at the end of the output or after the guard).
  bool WaitFor(const std::string& text, int guardMs = 20000);
  // The wait status, after reading the rest of the output.
  int Wait();
  void Signal(int sig);
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

}  // namespace Tavoro::Test
