/*
 * Serves named float settings from a map that is replaced as a whole, never merged. Open fills it
 * from the cache file or, failing that, from the local file. Fetch hands the fetcher a callback
 * into Finish, which runs the body through Parse, swaps the map, queues a save and raises the
 * events. The cache file passes the same Parse on the next start, so a damaged one is refused like
 * a bad answer.
 */
#include "data/FetchedRemoteSettings.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "data/JsonFields.h"
#include "data/LocalRemoteSettings.h"
#include "engine/core/AtomicFile.h"
#include "engine/scene/World.h"

namespace Tavoro {
namespace {

// The factors the game reads; values far outside these would make no sense to a player.
bool IsFactor(const std::string& key) { return key == "SpawnRateFactor" || key == "EnemySpeedFactor" || key == "EnemyStrengthFactor"; }

bool IsKeyName(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  // Unsigned, because isalnum is undefined for negative char values such as non-ASCII bytes may
  // give.
  for (unsigned char c : key)
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

}  // namespace

// Stops at the first bad entry and discards what was gathered, so one bad key rejects the whole
// text. The reason in why is written on failure alone.
std::optional<FetchedRemoteSettings::Values> FetchedRemoteSettings::Parse(const std::string& text, std::string& why) {
  const auto j = JsonFields::Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  if (j.size() > kMaxKeys) {
    why = std::to_string(j.size()) + " keys, more than " + std::to_string(kMaxKeys);
    return std::nullopt;
  }
  Values out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (!IsKeyName(key)) {
      why = "a key that is not a setting name: \"" + key.substr(0, 40) + "\"";
      return std::nullopt;
    }
    if (!it->is_number()) {
      why = "\"" + key + "\" is not a number (" + JsonFields::Brief(*it) + ")";
      return std::nullopt;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
      why = "\"" + key + "\" is not a finite number";
      return std::nullopt;
    }
    // A factor of 100 passes while 0 and 100.5 fail; other keys may be zero or negative, so
    // -1000000 passes. Testing the double first keeps the cast to float below within range.
    const bool sane = IsFactor(key) ? v > 0 && v <= kMaxFactor : std::fabs(v) <= kMaxValue;
    if (!sane) {
      why = "\"" + key + "\" is out of range (" + std::to_string(v) + ")";
      return std::nullopt;
    }
    out[key] = static_cast<float>(v);
  }
  return out;
}

std::string FetchedRemoteSettings::ToJson(const Values& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  return j.dump(2) + "\n";
}

FetchedRemoteSettings::FetchedRemoteSettings(std::filesystem::path cacheFile, Fetcher fetcher)
    : cacheFile_(std::move(cacheFile)), fetcher_(std::move(fetcher)) {}

std::shared_ptr<FetchedRemoteSettings> FetchedRemoteSettings::Open(const std::filesystem::path& dataDir, Fetcher fetcher) {
  auto s = std::make_shared<FetchedRemoteSettings>(dataDir.empty() ? std::filesystem::path{} : dataDir / kCacheFile, std::move(fetcher));
  std::error_code ec;
  if (!s->cacheFile_.empty() && std::filesystem::is_regular_file(s->cacheFile_, ec)) {
    std::ifstream in(s->cacheFile_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto cached = Parse(text.str(), why)) {
      s->values_ = std::move(*cached);
      s->source_ = "cache";
    } else {
      spdlog::warn("Remote settings: the saved values in {} are unusable ({}); starting from the local ones", kCacheFile, why);
    }
  }
  // A valid cache of {} still counts as a cache, so the local file is read only when no cache was
  // accepted.
  if (s->source_ == "none" && !dataDir.empty()) {
    s->values_ = LocalRemoteSettings::ReadFile(dataDir / LocalRemoteSettings::kFileName);
    if (!s->values_.empty()) s->source_ = "local";
  }
  spdlog::info("Remote settings: {} values to start with ({})", s->values_.size(), s->source_);
  return s;
}

float FetchedRemoteSettings::GetFloat(const std::string& key, float fallback) {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void FetchedRemoteSettings::Fetch() {
  if (fetching_ || !fetcher_) return;
  fetching_ = true;
  // The callback holds a plain this, so the fetcher must not call it once alive_ is gone.
  // fetching_ is set beforehand because Finish clears it.
  fetcher_(alive_, [this](Answer answer) { Finish(std::move(answer)); });
}

void FetchedRemoteSettings::Finish(Answer answer) {
  // Cleared before the events are raised, so their handlers can start another fetch.
  fetching_ = false;
  std::string why;
  std::optional<Values> fresh;
  if (!answer.ok) why = answer.error;
  else fresh = Parse(answer.body, why);
  if (!fresh) {
    spdlog::warn("Remote settings: fetch rejected ({}); keeping {} values ({})", why, values_.size(), source_);
  } else {
    // Compared before the move, which overwrites the old values.
    const bool changed = *fresh != values_;
    values_ = std::move(*fresh);
    source_ = "remote";
    spdlog::info("Remote settings: {} values fetched{}", values_.size(), changed ? "" : " (unchanged)");
    if (!cacheFile_.empty() && World::HasCurrent()) {
      // Path and text are captured by value, so the worker never touches this object, and the
      // Forever lifetime does not tie the save to it.
      World::Current().scheduler().RunOnWorker(
          [file = cacheFile_, text = ToJson(values_)] {
            if (!WriteFileAtomically(file, text)) spdlog::warn("Remote settings: cannot save the values to {}", file.filename().string());
          },
          [] {}, Scheduler::Forever());
    }
    if (changed) updated_.Raise();
  }
  completed_.Raise();
}

}  // namespace Tavoro
