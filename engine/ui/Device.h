#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tavoro {

// What the game asks of the device it runs on, besides drawing and sound: vibration, opening a
// web page, the clipboard and the screen's sleep timeout. The platform installs its backend;
// without one the requests are written to the log, so tests and headless runs can see them.
// Opened pages and clipboard texts are also recorded here, whoever handles them.
class Device {
 public:
  // A screen sleep timeout that keeps the screen awake while the game runs.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  struct Backend {
    std::function<void(int milliseconds)> vibrate;
    std::function<void(const std::string& url)> openUrl;
    std::function<void(int timeout)> setSleepTimeout;
    // False when the system clipboard refused the text.
    std::function<bool(const std::string& text)> setClipboardText;
  };

  static void Vibrate(int milliseconds = 200);
  static void OpenURL(const std::string& url);
  // Puts text on the clipboard; false (logged by the backend) when it could not.
  static bool SetClipboardText(const std::string& text);
  // Every page asked for since the last Reset(), oldest first (the last 64).
  static const std::vector<std::string>& OpenedUrls();
  // The last text put on the clipboard since the last Reset().
  static const std::string& ClipboardText();
  // kNeverSleep, kSystemSetting or seconds.
  static void SetSleepTimeout(int timeout);
  static int sleepTimeout();
  static void Install(Backend backend);
  static void Reset();
};

}  // namespace Tavoro
