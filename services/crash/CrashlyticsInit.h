#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

// Starts crash reporting once per game start: the SDK's dependency check, then, when it says
// Available, its default instance (CrashReporting::Get()); any other status is one error line
// naming it, and the game goes on without crash reports. The app runs it at start; a screen
// object carrying it does the same (only the first run counts).
class CrashlyticsInit : public Component {
 public:
  void Start() override;
  static void Run();
  // Lets the next Run() start again (tests).
  static void ResetForTests();
};

}  // namespace Tavoro
