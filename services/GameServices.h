#pragma once

#include <filesystem>
#include <memory>

namespace Tavoro {

class IAnalytics;
class IPreferenceStore;
class IRemoteSettings;
class LocalClock;

// What one run of the game stands on. The app and the tests both make one and install it here;
// nothing else installs these services.
struct GameServices {
  std::shared_ptr<IPreferenceStore> store;          // none: a profile kept in memory only
  std::shared_ptr<IAnalytics> analytics;            // none: events go nowhere
  std::shared_ptr<IRemoteSettings> remoteSettings;  // none: the shipped values
  LocalClock* clock = nullptr;                      // none: the machine's local clock
};

// The desktop game's services: the profile in "prefs.sqlite3", analytics in "analytics.jsonl" and
// the remote-settings overrides, all in the run's data folder.
GameServices DesktopGameServices(const std::filesystem::path& dataDir);

// Replaces every installed service with these (the profile is read afresh from the new store).
void InstallGameServices(GameServices services);

}  // namespace Tavoro
