/*
 * Drives FacebookManager through start, login and sharing with the network swapped underneath it:
 * the desktop one answers after a delay in game time, while the scripted one answers at once or
 * keeps the callback for the test to fire. SocialNetwork::Set has to come before the manager is
 * made, since the manager starts whichever network is set. Outcomes are read from callbacks, log
 * lines, toasts, opened pages and the clipboard. The network, its behaviour, the endpoints and the
 * device records are static state, so the fixture sets them up and puts them back around its
 * tests. The last test checks Device alone on a headless platform.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Device.h"
#include "messages/ToastMessage.h"
#include "services/config/Endpoints.h"
#include "services/social/DesktopSocialNetwork.h"
#include "services/social/FacebookManager.h"
#include "services/social/SocialNetwork.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

constexpr const char* kStore = "https://store.test/tavoro";
constexpr const char* kMaker = "https://social.test/tavorogames";

struct Social : ::testing::Test {
  ::Tavoro::Test::Harness h;
  std::shared_ptr<DesktopSocialNetwork> sdk = std::make_shared<DesktopSocialNetwork>();
  std::vector<std::string> toasts;

  Social() {
    Device::Reset();
    SocialNetwork::Set(sdk);
    Endpoints e;
    e.storePage = kStore;
    e.makerPage = kMaker;
    Endpoints::Use(e);
    // The handler captures this and writes to toasts, so it must not run once the fixture is gone.
    subscription = MessageBus::Default().Receive<ToastMessage>([this](const ToastMessage& m) { toasts.push_back(m.text); });
  }
  ~Social() override {
    // The behaviour is static and outlives the network object, so a test that ended on Cancel or
    // Fail would otherwise pass it on to the next one.
    DesktopSocialNetwork::SetBehaviour(DesktopSocialBehaviour::Ok);
    SocialNetwork::Set(nullptr);
    Endpoints::Reset();
    Device::Reset();
  }
  // The component is on the node before the node joins the world. With a network that answers at
  // once, the manager has finished starting by the time this returns. The pointer is good only as
  // long as the node exists.
  FacebookManager* Make() {
    auto node = GameObject::Create("FacebookManager");
    auto* fb = node->AddComponent<FacebookManager>();
    h.world().Attach(node, nullptr);
    return fb;
  }
  // The extra 0.05 seconds carries the clock past the moment the answer is due, so the result does
  // not hang on rounding.
  void Answer() { h.Seconds(DesktopSocialNetwork::kAnswerSeconds + 0.05); }
  // Declared last and so destroyed first, before the toasts its handler writes to.
  Subscription subscription;
};

TEST_F(Social, TheManagerStartsTheSdkOnceAndLaterOnesOnlyReportActivation) {
  FacebookManager* fb = Make();
  EXPECT_FALSE(sdk->IsInitialized()) << "starting takes a frame";
  h.Frames(2);
  EXPECT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(h.LogCount("Social network (desktop): app activated"), 1);
  EXPECT_EQ(FacebookManager::Find(), fb);
  // No frame runs after this call: with the SDK already up, the activation is reported during the
  // start itself and the count goes from 1 to 2.
  Make();
  EXPECT_EQ(h.LogCount("Social network (desktop): app activated"), 2) << "an SDK already running is only told the app is active";
}

struct LoginCase {
  DesktopSocialBehaviour behaviour;
  bool loggedIn;
  // Each line must appear exactly once. A failed login writes the cancel line as well as its
  // error, so the two cases overlap.
  std::vector<std::string> lines;
};

TEST_F(Social, LoginReportsTheOutcomeAndOnlyASuccessOpensTheMakersPage) {
  const LoginCase cases[] = {
      {DesktopSocialBehaviour::Ok, true, {"Logged in user id: desktop-player", "Granted permission: public_profile", "Granted permission: email"}},
      {DesktopSocialBehaviour::Cancel, false, {"User cancelled login"}},
      {DesktopSocialBehaviour::Fail, false, {"User cancelled login", "Social network login error: the desktop social network is set to fail"}},
  };
  for (const auto& c : cases) {
    // A fresh network for each case, because the login from the first one would otherwise make the
    // cancelled case answer at once as logged in. The log is cleared for a similar reason: two
    // cases expect "User cancelled login" exactly once.
    SocialNetwork::Set(sdk = std::make_shared<DesktopSocialNetwork>());
    Device::Reset();
    Log::ClearCaptured();
    DesktopSocialBehaviour b = c.behaviour;
    DesktopSocialNetwork::SetBehaviour(b);
    FacebookManager* fb = Make();
    h.Frames(2);
    std::vector<bool> answers;
    fb->Loggin([&](bool in) { answers.push_back(in); });
    EXPECT_TRUE(answers.empty()) << "the network answers later";
    Answer();
    EXPECT_EQ(answers, std::vector<bool>{c.loggedIn}) << DesktopSocialBehaviourName(b);
    for (const auto& line : c.lines) EXPECT_EQ(h.LogCount(line), 1) << DesktopSocialBehaviourName(b) << ": " << line;
    EXPECT_EQ(Device::OpenedUrls(), c.loggedIn ? std::vector<std::string>{kMaker} : std::vector<std::string>{}) << DesktopSocialBehaviourName(b);
  }
  // Logged in already: the answer comes at once and nothing else happens.
  DesktopSocialNetwork::SetBehaviour(DesktopSocialBehaviour::Ok);
  SocialNetwork::Set(sdk = std::make_shared<DesktopSocialNetwork>());
  FacebookManager* fb = Make();
  h.Frames(2);
  fb->Loggin([](bool) {});
  Answer();
  // Forgets the page opened by the first login, so the empty list at the end speaks for the second
  // call alone.
  Device::Reset();
  std::vector<bool> again;
  fb->Loggin([&](bool in) { again.push_back(in); });
  EXPECT_EQ(again, std::vector<bool>{true});
  // Gives a late second answer time to show itself; the caller must hear true once, not twice.
  h.Frames(30);
  EXPECT_EQ(again, std::vector<bool>{true});
  EXPECT_TRUE(Device::OpenedUrls().empty());
}

TEST_F(Social, OnlyASuccessfulShareCopiesTheLinkSaysSoAndCallsBack) {
  const struct {
    DesktopSocialBehaviour behaviour;
    bool success;
    const char* line;
  } cases[] = {
      {DesktopSocialBehaviour::Ok, true, "ShareLink success!"},
      {DesktopSocialBehaviour::Cancel, false, "ShareLink Error: cancelled"},
      {DesktopSocialBehaviour::Fail, false, "ShareLink Error: the desktop social network is set to fail (--social fail)"},
  };
  FacebookManager* fb = Make();
  h.Frames(2);
  // One manager serves all the cases and the log is not cleared between them. That works because
  // each expected line belongs to a single case; the clipboard, pages and toasts do carry over and
  // are reset.
  for (const auto& c : cases) {
    Device::Reset();
    toasts.clear();
    DesktopSocialNetwork::SetBehaviour(c.behaviour);
    int calls = 0;
    fb->Share([&] { ++calls; });
    Answer();
    EXPECT_EQ(calls, c.success ? 1 : 0) << c.line;
    EXPECT_EQ(h.LogCount(c.line), 1) << c.line;
    EXPECT_EQ(Device::ClipboardText(), c.success ? kStore : "") << c.line;
    EXPECT_EQ(toasts, c.success ? std::vector<std::string>{DesktopSocialNetwork::kCopiedToast} : std::vector<std::string>{}) << c.line;
    EXPECT_TRUE(Device::OpenedUrls().empty()) << "sharing opens nothing";
  }
}

// The SDK's rules that the desktop never shows: a post id, a sheet over the game, a failed start.
class ScriptedSdk : public ISocialNetwork {
 public:
  // With false, Init still calls done but IsInitialized stays false, which is how the manager gets
  // to see a failed start.
  bool initOk = true;
  ShareResult share;
  std::function<void(bool)> hide;
  bool IsInitialized() const override { return initialized; }
  // The state and the hide callback are stored before done runs, because done may look at
  // IsInitialized straight away.
  void Init(std::function<void()> done, std::function<void(bool)> onHide) override {
    initialized = initOk;
    hide = std::move(onHide);
    done();
  }
  void ActivateApp() override { ++activations; }
  bool IsLoggedIn() const override { return false; }
  // Keeps the callback instead of answering, so a test can choose the moment, even after the
  // manager has been destroyed.
  void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const LoginResult&)> done) override { pendingLogin = std::move(done); }
  AccessToken CurrentAccessToken() const override { return {}; }
  void ShareLink(const std::string& url, std::function<void(const ShareResult&)> done) override {
    sharedUrl = url;
    done(share);
  }
  bool initialized = false;
  int activations = 0;
  std::string sharedUrl;
  std::function<void(const LoginResult&)> pendingLogin;
};

TEST_F(Social, APostIdAFailedStartAndTheSdksOwnScreenFollowTheSdkRules) {
  auto scripted = std::make_shared<ScriptedSdk>();
  scripted->share.postId = "10203";
  SocialNetwork::Set(scripted);
  FacebookManager* fb = Make();
  EXPECT_EQ(scripted->activations, 1);
  int calls = 0;
  fb->Share([&] { ++calls; });
  EXPECT_EQ(scripted->sharedUrl, kStore);
  EXPECT_EQ(calls, 0) << "a share that reports its post id calls nobody back";
  EXPECT_EQ(h.LogCount("ShareLink post id: 10203"), 1);

  ASSERT_TRUE(scripted->hide);
  // The argument tells whether the game is visible again: false stops the time scale, true
  // restores it. The second call also matters for later code, as the time scale is shared.
  scripted->hide(false);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stops under the SDK's screen";
  scripted->hide(true);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  auto broken = std::make_shared<ScriptedSdk>();
  broken->initOk = false;
  SocialNetwork::Set(broken);
  Make();
  EXPECT_EQ(broken->activations, 0);
  EXPECT_EQ(h.LogCount("The social network SDK failed to initialise"), 1);
}

TEST_F(Social, AnswersForAManagerThatIsGoneReachNobody) {
  auto scripted = std::make_shared<ScriptedSdk>();
  SocialNetwork::Set(scripted);
  FacebookManager* fb = Make();
  int calls = 0;
  fb->Loggin([&](bool) { ++calls; });
  ASSERT_TRUE(scripted->pendingLogin);
  GameObject::Destroy(fb->gameObject());
  // Runs the frame after Destroy before the late answer is delivered, so the answer meets a
  // manager that is already gone. Neither the caller's callback nor the manager's log line for an
  // unsuccessful login may follow.
  h.Frames(1);
  scripted->pendingLogin(ISocialNetwork::LoginResult{});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(h.LogCount("User cancelled login"), 0);
}

TEST(SocialHeadless, PagesAreRecordedNotOpenedAndTheClipboardStaysInTheGame) {
  ::Tavoro::Test::Harness h;
  h.UsePlatform(540, 960);
  ASSERT_NE(h.platform(), nullptr);
  Device::OpenURL(kMaker);
  // This test runs without the Social fixture, so a list of exactly one page also relies on Device
  // holding none from before.
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{kMaker});
  EXPECT_EQ(h.LogCount("(headless: not opened)"), 1);
  EXPECT_TRUE(Device::SetClipboardText(kStore));
  EXPECT_EQ(Device::ClipboardText(), kStore);
  EXPECT_EQ(h.LogCount("(headless: kept in the game)"), 1);
}

}  // namespace
}  // namespace Tavoro
