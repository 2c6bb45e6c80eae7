#pragma once

#include <vector>

#include "engine/platform/Script.h"

namespace Tavoro {

class Platform;
class World;

// Plays a parsed script between frames: each call runs commands until one of them waits
// (seconds, frames or a drag) and reports when the whole script, waits included, is done.
class ScriptRunner {
 public:
  enum class Outcome { Running, Done, Quit, Failed };

  explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

  // Runs what is due now. `Failed` carries its process exit code in exitCode().
  Outcome RunDue(World& world, Platform& platform);
  int exitCode() const { return exitCode_; }

 private:
  bool Waiting(const World& world) const;

  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  double waitUntil_ = -1;
  long framesUntil_ = -1;
  int exitCode_ = 0;
};

}  // namespace Tavoro
