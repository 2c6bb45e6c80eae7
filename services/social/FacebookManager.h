#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "services/social/ISocialNetwork.h"

namespace Tavoro {

// The social network for the settings and free-coins popups: a screen object that the popups
// find on each use (FacebookManager::Find). It starts the SDK when made (SocialNetwork::Get(): the
// desktop stand-in unless a phone build sets its own) and freezes the game's time while the SDK's
// own screen covers it. Pages and links come from Endpoints::Current().
//
// What the popups can rely on:
//  - Loggin(cb): cb(true) at once when already logged in, else after the network answers, with
//    whether the player is now logged in (false after a cancel or an error). A successful login
//    also opens the maker's page. cb never runs after this object is gone.
//  - Share(cb): shares the store page; cb runs only after a share that succeeded without a post id
//    (on the desktop: the link is on the clipboard and a ToastMessage "Link copied!" went out).
//    A cancelled or failed share logs "ShareLink Error: ..." and never calls cb.
class FacebookManager : public Component {
 public:
  // The caller's callback for the running share.
  std::function<void()> cbShare;
  // The caller's callback for the running login: whether the player is logged in.
  std::function<void(bool)> cbLoggin;

  // The permissions every login asks for.
  static constexpr const char* kReadPermissions[] = {"public_profile", "email"};

  // The service object among the loaded screens, or none.
  static FacebookManager* Find();

  void Loggin(std::function<void(bool)> cb);
  void Share(std::function<void()> cb);

  // Starts the SDK, or reports the app's activation when it already runs.
  void Awake() override;

 private:
  void InitCallback();
  void OnHideUnity(bool isGameShown);
  void AuthCallback(const ISocialNetwork::LoginResult& result);
  void ShareCallback(const ISocialNetwork::ShareResult& result);
  // Wraps a handler so that it does nothing once this object is gone.
  template <class F>
  auto Guarded(F f);
};

}  // namespace Tavoro
