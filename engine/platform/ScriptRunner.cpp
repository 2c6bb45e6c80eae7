/*
 * Feeds script commands to the UI input and the platform between frames. RunDue executes commands
 * in a row until one sets a deadline in waitUntil_ or framesUntil_, and later calls do nothing
 * until Waiting() finds it passed. Time must advance between calls, since nothing here moves it.
 */
#include "engine/platform/ScriptRunner.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/platform/App.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {

bool ScriptRunner::Waiting(const World& world) const {
  const auto& t = world.time();
  // A negative deadline means none is set. The small tolerance keeps rounding in the summed time
  // from costing an extra frame.
  if (waitUntil_ >= 0 && t.unscaledTime < waitUntil_ - 1e-9) return true;
  return framesUntil_ >= 0 && t.frameCount < framesUntil_;
}

ScriptRunner::Outcome ScriptRunner::RunDue(World& world, Platform& platform) {
  while (!Waiting(world)) {
    waitUntil_ = -1;
    framesUntil_ = -1;
    // Checked only once no wait is left, so a final "wait 2" delays Done by its two seconds.
    if (next_ >= commands_.size()) return Outcome::Done;
    const ScriptCommand& c = commands_[next_++];
    const auto& t = world.time();
    switch (c.kind) {
      // Counted from the moment the command runs. A wait of 0 is already over at the next loop
      // test and does not end the call.
      case ScriptCommand::Kind::Wait: waitUntil_ = t.unscaledTime + c.seconds; break;
      case ScriptCommand::Kind::Frames: framesUntil_ = t.frameCount + c.frames; break;
      case ScriptCommand::Kind::Tap: {
        GameObject* node = world.FindByPath(c.text);
        if (!node || !node->activeInHierarchy()) {
          const char* why = node ? "is inactive" : "does not exist";
          spdlog::error("Script line {}: tap {}: the node {}", c.line, c.text, why);
          std::fprintf(stderr, "tavoro: script line %d: tap %s: the node %s\n", c.line, c.text.c_str(), why);
          exitCode_ = kExitTapMissing;
          return Outcome::Failed;
        }
        // A missing or inactive node fails the run, while a tap that hits no button is only
        // logged.
        if (!UiInput::Tap(world, UiInput::CanvasCenterOf(node))) spdlog::warn("Script line {}: tap {} reached no button", c.line, c.text);
        break;
      }
      case ScriptCommand::Kind::TapXY:
        if (!UiInput::Tap(world, c.point)) spdlog::warn("Script line {}: tap at ({}, {}) reached no button", c.line, c.point.x, c.point.y);
        break;
      case ScriptCommand::Kind::Drag:
        UiInput::Drag(world, c.point, c.to, c.seconds);
        // Holds back the next command until the drag's duration has passed.
        waitUntil_ = t.unscaledTime + c.seconds;
        break;
      case ScriptCommand::Kind::Wheel: UiInput::Wheel(world, UiInput::LastPointer(), {0, c.notches}); break;
      case ScriptCommand::Kind::Key: UiInput::Key(c.text); break;
      case ScriptCommand::Kind::Type:
        for (size_t i = 0; i < c.text.size();) {
          const unsigned char ch = static_cast<unsigned char>(c.text[i]);
          // The lead byte gives the length of a UTF-8 character, so each call passes one whole
          // character: the euro sign starts with 0xE2 and takes 3 bytes.
          const size_t n = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
          UiInput::TextInput(c.text.substr(i, n));
          i += n;
        }
        break;
      case ScriptCommand::Kind::Screenshot:
        // A run whose pictures are its result must not pass without them.
        if (!platform.Screenshot(world, c.text)) {
          std::fprintf(stderr, "tavoro: script line %d: screenshot %s cannot be written\n", c.line, c.text.c_str());
          exitCode_ = kExitFailure;
          return Outcome::Failed;
        }
        break;
      case ScriptCommand::Kind::Quit: return Outcome::Quit;
    }
  }
  return Outcome::Running;
}

}  // namespace Tavoro
