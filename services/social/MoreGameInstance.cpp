/*
 * Presents one linked game: SetValue takes over its configuration, LoadIcon fetches its icon and
 * ClickToGame opens its page. The icon's bytes go from the shared HTTP client through
 * DownloadedPicture::Make to iconGame. A failure on the way is logged and leaves the icon shown so
 * far.
 */
#include "services/social/MoreGameInstance.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiComponents.h"
#include "services/net/DownloadedPicture.h"
#include "services/net/Http.h"

namespace Tavoro {

TAVORO_COMPONENT(MoreGameInstance, "") {
  t.Field("iconGame", &MoreGameInstance::iconGame);
  t.Field("linkGame", &MoreGameInstance::linkGame);
  t.Field("nameGame", &MoreGameInstance::nameGame);
  t.Field("isActive", &MoreGameInstance::isActive);
  t.Field("linkIcon", &MoreGameInstance::linkIcon);
  t.Method("ClickToGame", &MoreGameInstance::ClickToGame);
}

void MoreGameInstance::SetValue(const ConfigDataGame& c) {
  gameObject()->SetActive(c.isActive);
  // An inactive entry is only hidden; no icon is fetched for it.
  if (!c.isActive) return;
  linkGame = c.linkGame;
  isActive = c.isActive;
  linkIcon = c.linkIcon;
  if (nameGame) nameGame->text = c.nameGame;
  LoadIcon();
}

void MoreGameInstance::LoadIcon() {
  if (linkIcon.empty()) {
    spdlog::warn("MoreGameInstance: no icon address to load");
    return;
  }
  HttpRequest request = HttpRequest::Get(linkIcon);
  request.maxBytes = kMaxIconBytes;
  request.connectTimeout = std::chrono::seconds(5);
  request.totalTimeout = std::chrono::seconds(20);
  // This only states a preference to the server; DownloadedPicture::Make still checks what really
  // arrives.
  request.headers.emplace_back("Accept", "image/png, image/jpeg");
  loading_ = true;
  // Only the latest request may change the icon.
  const unsigned id = ++requestId_;
  Http::Client().Send(std::move(request), lifetime(), [this, id, url = linkIcon](HttpResponse response) {
    // With requests 7 and 8 sent, answer 7 is ignored whenever it comes, and loading_ stays true
    // until answer 8. The address is captured by value because linkIcon may have changed by then.
    if (id != requestId_) return;
    loading_ = false;
    if (!response.Ok()) {
      spdlog::warn("MoreGameInstance: icon {} not loaded: {}", url, response.Describe());
      return;
    }
    std::string why;
    auto picture = DownloadedPicture::Make(response.body, url, why);
    if (!picture) {
      spdlog::warn("MoreGameInstance: icon {} rejected: {}", url, why);
      return;
    }
    if (iconGame) iconGame->SetSprite(std::move(picture));
  });
}

void MoreGameInstance::ClickToGame() {
  spdlog::info("Active game = {}", isActive ? "True" : "False");
  if (!isActive) return;
  // Only web pages: a link of any other kind could start a program.
  if (linkGame.rfind("https://", 0) != 0 && linkGame.rfind("http://", 0) != 0) {
    spdlog::warn("MoreGameInstance: \"{}\" is not a web page; not opened", linkGame);
    return;
  }
  Device::OpenURL(linkGame);
}

}  // namespace Tavoro
