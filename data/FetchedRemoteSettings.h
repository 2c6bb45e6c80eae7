#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/IRemoteSettings.h"
#include "data/RemoteSettingsEvent.h"
#include "engine/scene/Component.h"

namespace Tavoro {

// A remote-settings service whose values come from a fetch (on the desktop: an HTTP endpoint,
// see MakeDesktopRemoteSettings). It starts with the last good values kept in the data folder
// ("remote_settings_cache.json"), else with the local ones ("remote_settings.json", as
// LocalRemoteSettings reads it), so offline runs keep what they had.
//
// An answer is taken only as a whole: a JSON object of at most kMaxKeys keys, each a name of
// letters, digits, '_', '.' or '-' and a finite number; the three difficulty factors must lie in
// (0, kMaxFactor], any other value within +-kMaxValue. Anything else is rejected with one log
// line and the values in use stay. Good values replace the current ones, are saved in the data
// folder (on a worker thread) and raise "updated" when they differ; every fetch, good or bad,
// ends with "fetch completed". Main thread only; events are raised during frames.
class FetchedRemoteSettings : public IRemoteSettings {
 public:
  static constexpr const char* kCacheFile = "remote_settings_cache.json";
  static constexpr std::size_t kMaxKeys = 256;
  static constexpr float kMaxFactor = 100;
  static constexpr float kMaxValue = 1e6f;

  using Values = std::map<std::string, float>;
  // What a fetch brought: the answer's text, or an error for the log.
  struct Answer {
    bool ok = false;
    std::string body;
    std::string error;
  };
  // Starts one fetch; calls `done` once, later, on the main thread, unless `owner` is gone.
  using Fetcher = std::function<void(Lifetime owner, std::function<void(Answer)> done)>;

  // The service for a data folder (empty: no cache, no local values) over a fetcher.
  static std::shared_ptr<FetchedRemoteSettings> Open(const std::filesystem::path& dataDir, Fetcher fetcher);

  float GetFloat(const std::string& key, float fallback) override;
  std::size_t KeyCount() const override { return values_.size(); }
  Subscription OnUpdated(std::function<void()> handler) override { return updated_.Subscribe(std::move(handler)); }
  Subscription OnFetchCompleted(std::function<void()> handler) override { return completed_.Subscribe(std::move(handler)); }

  // Starts a fetch in the background; does nothing while one is running.
  void Fetch();
  bool Fetching() const { return fetching_; }
  const Values& values() const { return values_; }
  // Where the values in use came from: "cache", "local", "remote" or "none".
  const std::string& source() const { return source_; }

  // Checks an answer; none, with the reason, unless every key and value is acceptable.
  static std::optional<Values> Parse(const std::string& text, std::string& why);
  static std::string ToJson(const Values& values);

  FetchedRemoteSettings(std::filesystem::path cacheFile, Fetcher fetcher);

 private:
  void Finish(Answer answer);

  std::filesystem::path cacheFile_;
  Fetcher fetcher_;
  Values values_;
  std::string source_ = "none";
  bool fetching_ = false;
  RemoteSettingsEvent updated_;
  RemoteSettingsEvent completed_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tavoro
