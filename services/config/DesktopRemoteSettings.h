#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/FetchedRemoteSettings.h"
#include "services/net/IHttpClient.h"

namespace Tavoro {

// How long a remote-settings fetch may take before the game gives up on it.
struct RemoteSettingsTimeouts {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds total{10000};
};

// The remote settings of a desktop run: values fetched with GET from `url` (the endpoints file's
// "remoteSettings") over `http`, answers up to 64 KiB, kept in `dataDir`. The first fetch starts
// at once when `url` is set; with no url the service keeps its saved or local values and never
// fetches. Install it with RemoteSettingProvider::UseService before the first provider wakes.
std::shared_ptr<FetchedRemoteSettings> MakeDesktopRemoteSettings(const std::filesystem::path& dataDir, const std::string& url,
                                                                 std::shared_ptr<IHttpClient> http, RemoteSettingsTimeouts timeouts = {});

}  // namespace Tavoro
