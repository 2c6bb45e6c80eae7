/*
 * Hands each device request to the installed backend function, or logs it when that function is
 * not set. The last sleep timeout, the opened pages and the clipboard text are kept in state
 * shared by all callers, which Reset clears together with the backend.
 */
#include "engine/ui/Device.h"

#include <spdlog/spdlog.h>

namespace Tavoro {
namespace {
Device::Backend& Current() {
  static Device::Backend b;
  return b;
}
int g_sleepTimeout = Device::kSystemSetting;
std::vector<std::string> g_openedUrls;
std::string g_clipboard;
constexpr size_t kRememberedUrls = 64;
}  // namespace

void Device::Vibrate(int milliseconds) {
  if (Current().vibrate) Current().vibrate(milliseconds);
  else spdlog::info("Vibrate {} ms", milliseconds);
}

void Device::OpenURL(const std::string& url) {
  // Dropping the oldest entry before adding one keeps the list at 64 or fewer.
  if (g_openedUrls.size() >= kRememberedUrls) g_openedUrls.erase(g_openedUrls.begin());
  g_openedUrls.push_back(url);
  if (Current().openUrl) Current().openUrl(url);
  else spdlog::info("Open URL {}", url);
}

void Device::SetSleepTimeout(int timeout) {
  g_sleepTimeout = timeout;
  if (Current().setSleepTimeout) Current().setSleepTimeout(timeout);
  else spdlog::info("Screen sleep timeout {}", timeout == kNeverSleep ? std::string("never") : std::to_string(timeout));
}

// Without a backend function the text counts as accepted. A refused text leaves the previously
// recorded one in place.
bool Device::SetClipboardText(const std::string& text) {
  bool ok = true;
  if (Current().setClipboardText) ok = Current().setClipboardText(text);
  else spdlog::info("Clipboard: {}", text);
  if (ok) g_clipboard = text;
  return ok;
}

const std::vector<std::string>& Device::OpenedUrls() { return g_openedUrls; }
const std::string& Device::ClipboardText() { return g_clipboard; }

int Device::sleepTimeout() { return g_sleepTimeout; }
void Device::Install(Backend backend) { Current() = std::move(backend); }
void Device::Reset() {
  Current() = {};
  g_sleepTimeout = kSystemSetting;
  g_openedUrls.clear();
  g_clipboard.clear();
}

}  // namespace Tavoro
