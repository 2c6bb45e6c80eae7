/*
 * Makes the desktop's services for one run and hands them to the static holders the game reads
 * them from. DesktopGameServices only fills the struct, apart from setting the endpoints;
 * InstallGameServices then moves each service out of it.
 */
#include "services/GameServices.h"

#include "data/AccessibilityPrefs.h"
#include "data/GameData.h"
#include "data/RemoteSettingProvider.h"
#include "engine/scene/World.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FileAnalytics.h"
#include "services/config/DesktopRemoteSettings.h"
#include "services/config/Endpoints.h"
#include "services/crash/CrashReporting.h"
#include "services/crash/CrashlyticsInit.h"
#include "services/crash/DesktopCrashReporting.h"
#include "services/net/Http.h"

namespace Tavoro {

GameServices DesktopGameServices(World& world, const std::filesystem::path& dataDir) {
  // The endpoints go in first because the remote settings and crash reporting made below take
  // their addresses from them.
  Endpoints::Use(Endpoints::Load(world.resources(), dataDir));
  const Endpoints& endpoints = Endpoints::Current();
  auto http = Http::Shared();
  GameServices s;
  s.store = SqlitePreferenceStore::Open(dataDir);
  s.analytics = std::make_shared<FileAnalytics>(dataDir);
  s.remoteSettings = MakeDesktopRemoteSettings(dataDir, endpoints.remoteSettings, http);
  s.crashReporting = std::make_shared<DesktopCrashReporting>(dataDir, endpoints.crashUpload, http);
  return s;
}

void InstallGameServices(GameServices services) {
  // The player's accessibility settings hold from the first frame on.
  AccessibilityPrefs::Load(services.store.get());
  // The store is moved away here, so anything read from it directly has to come before this line.
  GameData::Use(std::move(services.store), services.clock);
  Analytics::Set(std::move(services.analytics));
  RemoteSettingProvider::UseService(std::move(services.remoteSettings));
  // Noted before the move below, which leaves the pointer null.
  const bool reportCrashes = services.crashReporting != nullptr;
  CrashReporting::Set(std::move(services.crashReporting));
  if (reportCrashes) CrashlyticsInit::Run();
}

void StopGameServices() { Http::Client().CancelAll(); }

}  // namespace Tavoro
