#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tavoro {

// The social network's SDK as the game uses it. Every callback arrives on the main thread, during
// a frame, never inside the call that asked for it. A phone build puts the real SDK behind this.
class ISocialNetwork {
 public:
  struct AccessToken {
    std::string userId;
    std::vector<std::string> permissions;
  };
  struct LoginResult {
    bool cancelled = false;
    // Empty unless the login failed.
    std::string error;
  };
  struct ShareResult {
    bool cancelled = false;
    // Empty unless the share failed.
    std::string error;
    // Set when the network reports the post it made.
    std::string postId;
  };

  virtual ~ISocialNetwork() = default;

  virtual bool IsInitialized() const = 0;
  // onInitComplete runs once the SDK has started (or failed to: IsInitialized says which);
  // onHideUnity(false) when the SDK's own screen covers the game, (true) when the game shows again.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
  // The SDK's app-activation report.
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done) = 0;
  // The player's token; empty while not logged in.
  virtual AccessToken CurrentAccessToken() const = 0;
  // Shares a link (the content address only: no title, no description).
  virtual void ShareLink(const std::string& contentUrl, std::function<void(const ShareResult&)> done) = 0;
};

}  // namespace Tavoro
