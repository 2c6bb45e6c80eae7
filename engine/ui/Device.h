#pragma once

#include <functional>
#include <string>

namespace Tavoro {

// What the game asks of the device it runs on, besides drawing and sound: vibration, opening a
// web page and the screen's sleep timeout. The platform installs its backend; without one the
// requests are written to the log, so tests and headless runs can see them.
class Device {
 public:
  // A screen sleep timeout that keeps the screen awake while the game runs.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  struct Backend {
    std::function<void(int milliseconds)> vibrate;
    std::function<void(const std::string& url)> openUrl;
    std::function<void(int timeout)> setSleepTimeout;
  };

  static void Vibrate(int milliseconds = 200);
  static void OpenURL(const std::string& url);
  // kNeverSleep, kSystemSetting or seconds.
  static void SetSleepTimeout(int timeout);
  static int sleepTimeout();
  static void Install(Backend backend);
  static void Reset();
};

}  // namespace Tavoro
