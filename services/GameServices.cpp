#include "services/GameServices.h"

#include "data/GameData.h"
#include "data/LocalRemoteSettings.h"
#include "data/RemoteSettingProvider.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FileAnalytics.h"

namespace Tavoro {

GameServices DesktopGameServices(const std::filesystem::path& dataDir) {
  GameServices s;
  s.store = SqlitePreferenceStore::Open(dataDir);
  s.analytics = std::make_shared<FileAnalytics>(dataDir);
  s.remoteSettings = LocalRemoteSettings::Open(dataDir);
  return s;
}

void InstallGameServices(GameServices services) {
  GameData::Use(std::move(services.store), services.clock);
  Analytics::Set(std::move(services.analytics));
  RemoteSettingProvider::UseService(std::move(services.remoteSettings));
}

}  // namespace Tavoro
