#pragma once

#include <string>

namespace Tavoro {

// How the desktop stand-in for the ads SDK behaves (chosen by test runs and demos).
enum class DesktopAdsBehaviour {
  // Videos load; the player watches the card and closes it (early: no reward).
  Ready = 0,
  // No video ever loads ("failed to load").
  NotReady = 1,
  // Videos load, play to their reward and close by themselves.
  Watched = 2,
  // Videos load and close by themselves before their reward.
  Skipped = 3,
  // Videos load but fail to show.
  Fail = 4,
};

// "ready", "notready", "watched", "skipped" or "fail" (any case); false for anything else.
bool ParseDesktopAdsBehaviour(const std::string& text, DesktopAdsBehaviour& out);
const char* DesktopAdsBehaviourName(DesktopAdsBehaviour behaviour);

}  // namespace Tavoro
