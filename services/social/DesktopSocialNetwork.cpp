/*
 * Imitates a social network's SDK by answering from timers instead of a network. Init,
 * LogInWithReadPermissions and ShareLink pass their work to Later, which gives it to the current
 * world's scheduler with alive_ as the owner. Login and share answers follow one behaviour setting
 * shared by the whole process. A successful login is kept in loggedIn_ and token_ for later
 * queries, while a share changes no member.
 */
#include "services/social/DesktopSocialNetwork.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/ui/Device.h"
#include "messages/ToastMessage.h"

namespace Tavoro {
namespace {
DesktopSocialBehaviour g_behaviour = DesktopSocialBehaviour::Ok;

// Unscaled time lets an answer arrive while the game's time scale is 0. Without a world there is
// no scheduler, and fn is dropped without being called.
void Later(double seconds, Lifetime owner, std::function<void()> fn) {
  if (!World::HasCurrent()) return;
  World::Current().scheduler().After(seconds, std::move(owner), std::move(fn), /*unscaled=*/true);
}
}  // namespace

bool ParseDesktopSocialBehaviour(const std::string& text, DesktopSocialBehaviour& out) {
  std::string t = text;
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF. When the text matches nothing, out keeps its value.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "ok") out = DesktopSocialBehaviour::Ok;
  else if (t == "cancel") out = DesktopSocialBehaviour::Cancel;
  else if (t == "fail") out = DesktopSocialBehaviour::Fail;
  else return false;
  return true;
}

const char* DesktopSocialBehaviourName(DesktopSocialBehaviour b) {
  switch (b) {
    case DesktopSocialBehaviour::Ok: return "ok";
    case DesktopSocialBehaviour::Cancel: return "cancel";
    case DesktopSocialBehaviour::Fail: return "fail";
  }
  return "ok";
}

void DesktopSocialNetwork::SetBehaviour(DesktopSocialBehaviour behaviour) { g_behaviour = behaviour; }
DesktopSocialBehaviour DesktopSocialNetwork::Behaviour() { return g_behaviour; }

void DesktopSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  // There is no sheet of the network's own on a desktop, so the game is never hidden.
  Later(0, alive_, [this, onInitComplete = std::move(onInitComplete)] {
    // Set before the callback, because FacebookManager::InitCallback asks IsInitialized to learn
    // whether the start worked.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

void DesktopSocialNetwork::ActivateApp() { spdlog::info("Social network (desktop): app activated"); }

void DesktopSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done) {
  // The permissions are captured by value, since the caller's vector may be gone when the timer
  // fires. The behaviour is read at that moment too, so a change made during the delay counts for
  // this login.
  Later(kAnswerSeconds, alive_, [this, permissions, done = std::move(done)] {
    LoginResult result;
    switch (g_behaviour) {
      case DesktopSocialBehaviour::Ok:
        // The login state is in place before done runs, because FacebookManager::AuthCallback asks
        // IsLoggedIn and does not go by the result alone. Cancel and Fail leave an earlier login
        // as it was.
        loggedIn_ = true;
        token_ = {kUserId, permissions};
        break;
      case DesktopSocialBehaviour::Cancel: result.cancelled = true; break;
      case DesktopSocialBehaviour::Fail: result.error = "the desktop social network is set to fail (--social fail)"; break;
    }
    if (done) done(result);
  });
}

void DesktopSocialNetwork::ShareLink(const std::string& contentUrl, std::function<void(const ShareResult&)> done) {
  Later(kAnswerSeconds, alive_, [contentUrl, done = std::move(done)] {
    ShareResult result;
    switch (g_behaviour) {
      case DesktopSocialBehaviour::Ok:
        // Tested first, so that an empty link does not overwrite what is on the clipboard.
        if (contentUrl.empty()) {
          result.error = "there is no link to share";
        } else if (!Device::SetClipboardText(contentUrl)) {
          result.error = "the clipboard is not available";
        } else {
          // Published only after the copy worked. The result's postId stays empty, which is the
          // case in which FacebookManager::ShareCallback calls its caller back.
          MessageBus::Default().Publish(ToastMessage{kCopiedToast});
        }
        break;
      case DesktopSocialBehaviour::Cancel: result.cancelled = true; break;
      case DesktopSocialBehaviour::Fail: result.error = "the desktop social network is set to fail (--social fail)"; break;
    }
    if (done) done(result);
  });
}

}  // namespace Tavoro
