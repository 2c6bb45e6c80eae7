#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Tavoro {

// One line of a test script ("tap Canvas/Button", "wait 1.5", "drag 0 -300 0 300 0.4").
struct ScriptCommand {
  enum class Kind { Wait, Frames, Tap, TapXY, Drag, Wheel, Key, Type, Screenshot, Quit };
  Kind kind = Kind::Quit;
  double seconds = 0;
  long frames = 0;
  Vec2 point;     // tap-xy, the start of a drag
  Vec2 to;        // the end of a drag
  float notches = 0;  // wheel
  std::string text;  // node path, key name, typed text or file
  int line = 0;
};

// Reads a whole script; blank lines and lines starting with "#" are skipped. On the first bad
// line returns false with a message naming the line.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

}  // namespace Tavoro
