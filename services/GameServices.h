#pragma once

#include <filesystem>
#include <memory>

namespace Tavoro {

class IAnalytics;
class ICrashReporting;
class IPreferenceStore;
class IRemoteSettings;
class LocalClock;
class World;

// What one run of the game stands on. The app and the tests both make one and install it here;
// nothing else installs these services.
struct GameServices {
  std::shared_ptr<IPreferenceStore> store;          // none: a profile kept in memory only
  std::shared_ptr<IAnalytics> analytics;            // none: events go nowhere
  std::shared_ptr<IRemoteSettings> remoteSettings;  // none: the shipped values
  std::shared_ptr<ICrashReporting> crashReporting;  // none: crashes are not reported
  LocalClock* clock = nullptr;                      // none: the machine's local clock
};

// The desktop game's services on the run's data folder: the profile in "prefs.sqlite3",
// analytics in "analytics.jsonl", remote settings fetched from the endpoints file's address in
// the background (kept for offline starts), crash reports in "crashes/" (sent when an upload
// address is set). Reads the endpoints file through the world's resources.
GameServices DesktopGameServices(World& world, const std::filesystem::path& dataDir);

// Replaces every installed service with these (the profile is read afresh from the new store).
// A crash reporter is armed at once: the handler goes in and last run's reports are read.
void InstallGameServices(GameServices services);

// Stops every request still waiting on a server, so the world's workers can finish at exit.
void StopGameServices();

}  // namespace Tavoro
