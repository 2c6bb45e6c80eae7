/*
 * Supplies three tuning factors from a remote-settings service through a single component that
 * outlives scene changes. Awake claims the instance, takes the service from its slot and reads the
 * factors; if the service has no keys yet, each completed fetch reads them again. UseService
 * therefore has to run before Awake, because a provider keeps the service it took.
 */
#include "data/RemoteSettingProvider.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Tavoro {

TAVORO_COMPONENT(RemoteSettingProvider, "") {
  t.Field("DefaultSpawnRateFactor", &RemoteSettingProvider::DefaultSpawnRateFactor);
  t.Field("DefaultEnemySpeedFactor", &RemoteSettingProvider::DefaultEnemySpeedFactor);
  t.Field("DefaultEnemyStrengthFactor", &RemoteSettingProvider::DefaultEnemyStrengthFactor);
}

namespace {
RemoteSettingProvider* g_instance = nullptr;

// A function-local static is built on first use, so the slot is ready whatever the start-up order.
std::shared_ptr<IRemoteSettings>& ServiceSlot() {
  static std::shared_ptr<IRemoteSettings> service;
  return service;
}
}  // namespace

RemoteSettingProvider* RemoteSettingProvider::Instance() { return g_instance; }

void RemoteSettingProvider::UseService(std::shared_ptr<IRemoteSettings> s) { ServiceSlot() = std::move(s); }

std::shared_ptr<IRemoteSettings> RemoteSettingProvider::Service() {
  auto& s = ServiceSlot();
  if (!s) s = std::make_shared<LocalRemoteSettings>();
  return s;
}

void RemoteSettingProvider::Awake() {
  if (g_instance && g_instance != this) {
    spdlog::info("A second RemoteSettingProvider destroys itself");
    GameObject::Destroy(gameObject());
    return;
  }
  g_instance = this;
  if (World::HasCurrent()) World::Current().DontDestroyOnLoad(gameObject());
  service = Service();
  // Read before the key count is tested, so the defaults apply even while no values have arrived.
  ReadFactors();
  if (service->KeyCount() > 0) {
    ready = true;
    return;
  }
  ready = false;
  AddTo(service->OnFetchCompleted([this] { ReadFactors(); }));
  AddTo(service->OnUpdated([] {}));
}

void RemoteSettingProvider::OnDestroy() {
  // A duplicate that destroys itself in Awake also gets here and must not clear the pointer to the
  // provider in use.
  if (g_instance == this) g_instance = nullptr;
}

void RemoteSettingProvider::ReadFactors() {
  spawnRateFactor = service->GetFloat("SpawnRateFactor", DefaultSpawnRateFactor);
  enemySpeedFactor = service->GetFloat("EnemySpeedFactor", DefaultEnemySpeedFactor);
  enemyStrengthFactor = service->GetFloat("EnemyStrengthFactor", DefaultEnemyStrengthFactor);
}

}  // namespace Tavoro
