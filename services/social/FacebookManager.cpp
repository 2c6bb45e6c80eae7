/*
 * Connects callers that want a login or a share with the social network's SDK. Awake starts or
 * activates the SDK, Loggin and Share send requests, and the private handlers log the outcome and
 * pass it on. There is one callback slot for logins and one for shares, so a second call before
 * the answer replaces the first caller's callback. Handlers given to the SDK go through Guarded,
 * because they use this object and run later.
 */
#include "services/social/FacebookManager.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Device.h"
#include "services/config/Endpoints.h"
#include "services/social/SocialNetwork.h"

namespace Tavoro {

TAVORO_COMPONENT(FacebookManager, "") {}

template <class F>
auto FacebookManager::Guarded(F f) {
  // The lifetime is taken when the wrapper is made and tested on each call, before f can touch the
  // this pointer it captured.
  return [life = lifetime(), f = std::move(f)](auto&&... args) {
    if (!life.expired()) f(std::forward<decltype(args)>(args)...);
  };
}

FacebookManager* FacebookManager::Find() {
  return World::HasCurrent() ? World::Current().FindObjectOfType<FacebookManager>(true) : nullptr;
}

void FacebookManager::Awake() {
  auto& sdk = SocialNetwork::Get();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  sdk.Init(Guarded([this] { InitCallback(); }), Guarded([this](bool shown) { OnHideUnity(shown); }));
}

void FacebookManager::InitCallback() {
  auto& sdk = SocialNetwork::Get();
  // The completion callback also comes after a failed start, so the SDK has to be asked which it
  // was.
  if (sdk.IsInitialized()) sdk.ActivateApp();
  else spdlog::error("The social network SDK failed to initialise");
}

void FacebookManager::OnHideUnity(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookManager::Loggin(std::function<void(bool)> cb) {
  cbLoggin = std::move(cb);
  auto& sdk = SocialNetwork::Get();
  // This path answers at once and skips AuthCallback, so the maker's page opens only after a login
  // that went through the network.
  if (sdk.IsLoggedIn()) {
    if (cbLoggin) cbLoggin(true);
    return;
  }
  const std::vector<std::string> permissions(std::begin(kReadPermissions), std::end(kReadPermissions));
  sdk.LogInWithReadPermissions(permissions, Guarded([this](const ISocialNetwork::LoginResult& r) { AuthCallback(r); }));
}

void FacebookManager::AuthCallback(const ISocialNetwork::LoginResult& result) {
  auto& sdk = SocialNetwork::Get();
  // Asks the SDK instead of reading the result, so a player who already holds a login counts as
  // logged in.
  const bool loggedIn = sdk.IsLoggedIn();
  if (cbLoggin) cbLoggin(loggedIn);
  if (!loggedIn) {
    if (!result.error.empty()) spdlog::warn("Social network login error: {}", result.error);
    spdlog::info("User cancelled login");
    return;
  }
  const auto token = sdk.CurrentAccessToken();
  spdlog::info("Logged in user id: {}", token.userId);
  for (const auto& permission : token.permissions) spdlog::info("Granted permission: {}", permission);
  Device::OpenURL(Endpoints::Current().makerPage);
}

void FacebookManager::Share(std::function<void()> cb) {
  cbShare = std::move(cb);
  SocialNetwork::Get().ShareLink(Endpoints::Current().storePage, Guarded([this](const ISocialNetwork::ShareResult& r) { ShareCallback(r); }));
}

void FacebookManager::ShareCallback(const ISocialNetwork::ShareResult& result) {
  if (result.cancelled || !result.error.empty()) {
    // A cancelled share can come with an empty error, so the log gets the word "cancelled"
    // instead.
    spdlog::warn("ShareLink Error: {}", result.error.empty() ? std::string("cancelled") : result.error);
    return;
  }
  // A desktop share that worked has cancelled false and both strings empty, so it passes this test
  // and reaches cbShare.
  if (!result.postId.empty()) {
    spdlog::info("ShareLink post id: {}", result.postId);
    return;
  }
  spdlog::info("ShareLink success!");
  if (cbShare) cbShare();
}

}  // namespace Tavoro
