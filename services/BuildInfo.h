#pragma once

namespace Tavoro {

// What this build of the game is, for reports that leave the machine.
class BuildInfo {
 public:
  // The game's version, "0.1.0".
  static const char* Version();
  // "Tavoro/0.1.0", the User-Agent of every request the game sends.
  static const char* UserAgent();
};

}  // namespace Tavoro
