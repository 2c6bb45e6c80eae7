#pragma once

#include <memory>

#include "data/IRemoteSettings.h"
#include "data/LocalRemoteSettings.h"
#include "engine/scene/Component.h"

namespace Tavoro {

// Holds the remote-settings factors for the whole run: the first provider object becomes the one
// in use and survives scene changes; any later one destroys itself.
class RemoteSettingProvider : public Component {
 public:
  float DefaultSpawnRateFactor = 1;
  float DefaultEnemySpeedFactor = 1;
  float DefaultEnemyStrengthFactor = 1;

  // The provider in use, or nullptr before one has been made.
  static RemoteSettingProvider* Instance();
  // The service providers read from (the app sets the local stand-in; default: one with no keys).
  static void UseService(std::shared_ptr<IRemoteSettings> service);
  static std::shared_ptr<IRemoteSettings> Service();

  float SpawnRateFactor() const { return spawnRateFactor; }
  float EnemySpeedFactor() const { return enemySpeedFactor; }
  float EnemyStrengthFactor() const { return enemyStrengthFactor; }
  // The service already had values when the provider started.
  bool Ready() const { return ready; }

  // Becomes the provider in use (or destroys itself when there is one) and reads the factors.
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReadFactors();

  std::shared_ptr<IRemoteSettings> service;
  float spawnRateFactor = 1;
  float enemySpeedFactor = 1;
  float enemyStrengthFactor = 1;
  bool ready = false;
};

}  // namespace Tavoro
