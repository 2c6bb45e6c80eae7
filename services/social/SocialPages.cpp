/*
 * Opens an address on the device, either directly or after a login attempt whose result only
 * matters when the login has already shown that page.
 */
#include "services/social/SocialPages.h"

#include <spdlog/spdlog.h>

#include "engine/ui/Device.h"
#include "services/config/Endpoints.h"
#include "services/social/FacebookManager.h"
#include "services/social/SocialNetwork.h"

namespace Tavoro::SocialPages {

void Open(const std::string& url, const std::string& what) {
  if (url.empty()) {
    spdlog::warn("No address is set for the {} (Endpoints): nothing to open", what);
    return;
  }
  Device::OpenURL(url);
}

void LogInThenOpen(FacebookManager* fb, const std::string& url, const std::string& what) {
  if (!fb) {
    spdlog::warn("No social network service on this screen: opening the {} without a login", what);
    Open(url, what);
    return;
  }
  // Read before Loggin, because the callback can only recognise a first login by comparing with
  // the earlier state.
  const bool wasLoggedIn = SocialNetwork::Get().IsLoggedIn();
  fb->Loggin([wasLoggedIn, url, what](bool loggedIn) {
    if (loggedIn && !wasLoggedIn && url == Endpoints::Current().makerPage) return;
    Open(url, what);
  });
}

}  // namespace Tavoro::SocialPages
