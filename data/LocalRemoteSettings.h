#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/IRemoteSettings.h"

namespace Tavoro {

// The desktop stand-in for the remote-settings service: an optional JSON object of numbers,
// "remote_settings.json" in the data folder ({"SpawnRateFactor": 1.5}). No file means no keys.
class LocalRemoteSettings : public IRemoteSettings {
 public:
  static constexpr const char* kFileName = "remote_settings.json";

  // Reads the file at once (the values a real service would have cached from an earlier run).
  static std::shared_ptr<LocalRemoteSettings> Open(const std::filesystem::path& dataDir);
  // A service with no file and no keys.
  LocalRemoteSettings() = default;

  float GetFloat(const std::string& key, float fallback) override;
  std::size_t KeyCount() const override { return values.size(); }
  Subscription OnUpdated(std::function<void()> handler) override;
  Subscription OnFetchCompleted(std::function<void()> handler) override;

  // Reads the file again, then raises "updated" (when values changed) and "fetch completed".
  void Fetch();
  // Puts values in place as a fetch would (tests).
  void SetValues(std::map<std::string, float> v, bool raiseEvents = true);
  // The numbers of a JSON object file; none for a missing or unreadable file (logged).
  static std::map<std::string, float> ReadFile(const std::filesystem::path& file);

 private:
  struct Listeners {
    int nextId = 0;
    std::vector<std::pair<int, std::function<void()>>> list;
    Subscription Add(std::function<void()> fn);
    void Raise();
  };

  std::filesystem::path file;
  std::map<std::string, float> values;
  std::shared_ptr<Listeners> updated = std::make_shared<Listeners>();
  std::shared_ptr<Listeners> fetched = std::make_shared<Listeners>();
};

}  // namespace Tavoro
