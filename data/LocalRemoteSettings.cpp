/*
 * Serves float settings from a JSON file and tells listeners about new ones. Open fills the map
 * without raising events; Fetch reads the file again and hands the result to SetValues, which
 * swaps the map and then raises the events. Each event has its own shared listener list.
 */
#include "data/LocalRemoteSettings.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "data/JsonFields.h"

namespace Tavoro {

std::shared_ptr<LocalRemoteSettings> LocalRemoteSettings::Open(const std::filesystem::path& dataDir) {
  auto s = std::make_shared<LocalRemoteSettings>();
  s->file = dataDir / kFileName;
  s->values = ReadFile(s->file);
  return s;
}

std::map<std::string, float> LocalRemoteSettings::ReadFile(const std::filesystem::path& file) {
  std::map<std::string, float> out;
  std::error_code ec;
  // The error_code form keeps a failing file check from throwing; such a failure counts as no
  // file.
  if (file.empty() || !std::filesystem::exists(file, ec)) return out;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto j = JsonFields::ParseObject(text.str(), file.filename().string());
  if (!j) return out;
  for (auto it = j->begin(); it != j->end(); ++it) {
    float v = 0;
    // An entry that is not a usable number is skipped alone, and the others still load.
    if (JsonFields::ReadFloat(*j, it.key().c_str(), v, file.filename().string())) out[it.key()] = v;
  }
  spdlog::info("Remote settings: {} values from {}", out.size(), file.filename().string());
  return out;
}

float LocalRemoteSettings::GetFloat(const std::string& key, float fallback) {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

Subscription LocalRemoteSettings::Listeners::Add(std::function<void()> fn) {
  const int id = ++nextId;
  list.emplace_back(id, std::move(fn));
  // The handle holds a bare pointer to this list and finds its entry by id, since positions shift
  // when others leave. The list must therefore outlive the handle, which OnUpdated and
  // OnFetchCompleted ensure.
  return Subscription([this, id] {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->first == id) {
        list.erase(it);
        break;
      }
  });
}

void LocalRemoteSettings::Listeners::Raise() {
  // Handlers run from a copy, so one may subscribe or dispose during the loop. A handler removed
  // meanwhile is still called in this round.
  auto snapshot = list;
  for (auto& [id, fn] : snapshot) fn();
}

Subscription LocalRemoteSettings::OnUpdated(std::function<void()> handler) {
  auto keep = updated;
  auto s = updated->Add(std::move(handler));
  // Holding the listener list keeps the handle safe if it outlives the service.
  return Subscription([keep, s = std::make_shared<Subscription>(std::move(s))] { s->Dispose(); });
}

Subscription LocalRemoteSettings::OnFetchCompleted(std::function<void()> handler) {
  auto keep = fetched;
  auto s = fetched->Add(std::move(handler));
  return Subscription([keep, s = std::make_shared<Subscription>(std::move(s))] { s->Dispose(); });
}

void LocalRemoteSettings::Fetch() { SetValues(ReadFile(file)); }

void LocalRemoteSettings::SetValues(std::map<std::string, float> v, bool raiseEvents) {
  // Compared before the move below empties v. Fetching an unchanged file raises only "fetch
  // completed".
  const bool changed = v != values;
  values = std::move(v);
  if (!raiseEvents) return;
  if (changed) updated->Raise();
  fetched->Raise();
}

}  // namespace Tavoro
