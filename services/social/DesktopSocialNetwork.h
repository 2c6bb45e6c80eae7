#pragma once

#include <memory>
#include <string>

#include "services/social/ISocialNetwork.h"

namespace Tavoro {

// How the desktop stand-in for the social network answers logins and shares (the command line's
// --social).
enum class DesktopSocialBehaviour {
  // Logins succeed; a share copies the link to the clipboard and succeeds.
  Ok = 0,
  // The player closes the login or share sheet: cancelled.
  Cancel = 1,
  // The network answers with an error.
  Fail = 2,
};

// "ok", "cancel" or "fail" (any case); false for anything else.
bool ParseDesktopSocialBehaviour(const std::string& text, DesktopSocialBehaviour& out);
const char* DesktopSocialBehaviourName(DesktopSocialBehaviour behaviour);

// The social network on a desktop, where no such SDK exists. It starts at once, a login answers
// a quarter of a second later as the behaviour says (a login that works holds for the rest of the
// run), and a share puts the link on the clipboard, publishes a ToastMessage saying so, and
// reports success without a post id. Answers come on later frames, on unscaled time.
class DesktopSocialNetwork : public ISocialNetwork {
 public:
  static constexpr const char* kUserId = "desktop-player";
  static constexpr const char* kCopiedToast = "Link copied! Paste it to share.";
  static constexpr double kAnswerSeconds = 0.25;

  // The behaviour of every desktop stand-in from now on (also of one already made).
  static void SetBehaviour(DesktopSocialBehaviour behaviour);
  static DesktopSocialBehaviour Behaviour();

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) override;
  void ActivateApp() override;
  bool IsLoggedIn() const override { return loggedIn_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done) override;
  AccessToken CurrentAccessToken() const override { return token_; }
  void ShareLink(const std::string& contentUrl, std::function<void(const ShareResult&)> done) override;

 private:
  bool initialized_ = false;
  bool loggedIn_ = false;
  AccessToken token_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Tavoro
