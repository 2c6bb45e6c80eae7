/*
 * Builds the fetcher that FetchedRemoteSettings calls for new values, opens the service on the
 * data folder and starts the first fetch. Without an address or a client the fetcher stays empty.
 */
#include "services/config/DesktopRemoteSettings.h"

namespace Tavoro {

std::shared_ptr<FetchedRemoteSettings> MakeDesktopRemoteSettings(const std::filesystem::path& dataDir, const std::string& url,
                                                                 std::shared_ptr<IHttpClient> http, RemoteSettingsTimeouts timeouts) {
  FetchedRemoteSettings::Fetcher fetcher;
  if (!url.empty() && http) {
    // Everything is captured by value, since the service keeps this function after the call
    // returns.
    fetcher = [url, http, timeouts](Lifetime owner, std::function<void(FetchedRemoteSettings::Answer)> done) {
      HttpRequest request = HttpRequest::Get(url);
      request.connectTimeout = timeouts.connect;
      request.totalTimeout = timeouts.total;
      request.maxBytes = 64 * 1024;
      request.headers.emplace_back("Accept", "application/json");
      http->Send(std::move(request), owner, [done = std::move(done)](HttpResponse response) {
        FetchedRemoteSettings::Answer answer;
        // Either the body or an error text is filled, and done is called for both outcomes.
        answer.ok = response.Ok();
        if (answer.ok) answer.body = std::move(response.body);
        else answer.error = response.Describe();
        done(std::move(answer));
      });
    };
  }
  auto service = FetchedRemoteSettings::Open(dataDir, std::move(fetcher));
  service->Fetch();
  return service;
}

}  // namespace Tavoro
