/*
 * Parses a test script line by line into commands that are fully checked before anything runs.
 * Each line is trimmed, split into a command word and the rest, and the rest is read as that
 * command needs. The first bad line ends the parse with a message.
 */
#include "engine/platform/Script.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Tavoro {
namespace {

// Stripping "\r" lets scripts with Windows line ends parse the same way.
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Accepts only a string that is a finite number from end to end: "", "1.5s", "inf" and "nan" fail.
// The range checks after it therefore never meet NaN.
bool Number(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// A script that waits longer than this is a typo, not a test: it would only look like a hang.
constexpr double kMaxWaitSeconds = 3600;
constexpr long kMaxFrames = 216000;  // an hour at 60 frames a second

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const auto sp = line.find_first_of(" \t");
    const std::string word = line.substr(0, sp);
    // The rest runs to the line's end with its inner spaces, so "tap Canvas/Play Button" keeps the
    // whole path.
    const std::string rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp));
    ScriptCommand c;
    c.line = lineNo;
    // Returns false so that a caller can report and leave in one statement. Commands from earlier
    // lines stay in `out`, so the result counts only when ParseScript returns true.
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why + ": \"" + line + "\"";
      return false;
    };
    double v = 0;
    if (word == "wait") {
      if (!Number(rest, v) || v < 0 || v > kMaxWaitSeconds) return fail("wait needs a number of seconds from 0 to 3600");
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = v;
    } else if (word == "frames") {
      if (!Number(rest, v) || v < 0 || v > kMaxFrames || v != std::floor(v)) return fail("frames needs a whole number from 0 to 216000");
      c.kind = ScriptCommand::Kind::Frames;
      c.frames = static_cast<long>(v);
    } else if (word == "tap") {
      if (rest.empty()) return fail("tap needs a node path");
      c.kind = ScriptCommand::Kind::Tap;
      c.text = rest;
    } else if (word == "tap-xy") {
      // A missing argument leaves its string empty, which Number() rejects; a surplus one lands in
      // `extra`.
      std::istringstream args(rest);
      std::string xs, ys, extra;
      args >> xs >> ys >> extra;
      double x, y;
      if (!Number(xs, x) || !Number(ys, y) || !extra.empty()) return fail("tap-xy needs two numbers (canvas units)");
      c.kind = ScriptCommand::Kind::TapXY;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (word == "drag") {
      std::istringstream args(rest);
      std::string a[5], extra;
      args >> a[0] >> a[1] >> a[2] >> a[3] >> a[4] >> extra;
      double n[5];
      for (int i = 0; i < 5; ++i)
        if (!Number(a[i], n[i])) return fail("drag needs X1 Y1 X2 Y2 (canvas units) and seconds");
      // Only the duration is limited; the coordinates may be any finite numbers.
      if (!extra.empty() || n[4] < 0 || n[4] > kMaxWaitSeconds) return fail("drag needs X1 Y1 X2 Y2 (canvas units) and seconds");
      c.kind = ScriptCommand::Kind::Drag;
      c.point = {static_cast<float>(n[0]), static_cast<float>(n[1])};
      c.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
      c.seconds = n[4];
    } else if (word == "wheel") {
      // The sign gives the direction, so negative counts are valid.
      if (!Number(rest, v) || v == 0) return fail("wheel needs a number of notches (not 0)");
      c.kind = ScriptCommand::Kind::Wheel;
      c.notches = static_cast<float>(v);
    } else if (word == "key") {
      if (rest.empty()) return fail("key needs a key name");
      // The names a real keyboard sends, so a script presses exactly what a player can.
      c.kind = ScriptCommand::Kind::Key;
      if (rest == "Shift+Tab") {
        // What the platform sends for Tab with Shift held.
        c.text = rest;
      } else {
        const SDL_Keycode code = SDL_GetKeyFromName(rest.c_str());
        if (code == SDLK_UNKNOWN) return fail("unknown key name \"" + rest + "\" (names such as A, Space, Escape, Backspace, Left, PageDown, F11, Tab, Shift+Tab)");
        // Stores SDL's own spelling, since the lookup ignores case: "escape" becomes "Escape". The
        // string copy matters because SDL may reuse the returned buffer.
        c.text = SDL_GetKeyName(code);
      }
    } else if (word == "type") {
      // The line was trimmed, so typed text cannot begin or end with a blank.
      if (rest.empty()) return fail("type needs text");
      c.kind = ScriptCommand::Kind::Type;
      c.text = rest;
    } else if (word == "screenshot") {
      if (rest.empty()) return fail("screenshot needs a file");
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = rest;
    } else if (word == "quit") {
      if (!rest.empty()) return fail("quit takes no argument");
      c.kind = ScriptCommand::Kind::Quit;
    } else {
      return fail("unknown command \"" + word + "\"");
    }
    // Reached only by a valid command, as every failure has returned by now.
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace Tavoro
