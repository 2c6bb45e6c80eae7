#include "engine/ui/Device.h"

#include <spdlog/spdlog.h>

namespace Tavoro {
namespace {
Device::Backend& Current() {
  static Device::Backend b;
  return b;
}
int g_sleepTimeout = Device::kSystemSetting;
}  // namespace

void Device::Vibrate(int milliseconds) {
  if (Current().vibrate) Current().vibrate(milliseconds);
  else spdlog::info("Vibrate {} ms", milliseconds);
}

void Device::OpenURL(const std::string& url) {
  if (Current().openUrl) Current().openUrl(url);
  else spdlog::info("Open URL {}", url);
}

void Device::SetSleepTimeout(int timeout) {
  g_sleepTimeout = timeout;
  if (Current().setSleepTimeout) Current().setSleepTimeout(timeout);
  else spdlog::info("Screen sleep timeout {}", timeout == kNeverSleep ? std::string("never") : std::to_string(timeout));
}

int Device::sleepTimeout() { return g_sleepTimeout; }
void Device::Install(Backend backend) { Current() = std::move(backend); }
void Device::Reset() {
  Current() = {};
  g_sleepTimeout = kSystemSetting;
}

}  // namespace Tavoro
