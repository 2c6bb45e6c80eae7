/*
 * Checks the free-coin popup's daily offers, follow links, rewarded video, share and
 * remote-settings log through the home screen scene. Offers are stored with the day they were
 * used, so the tests move the local clock and load the scene again to see what a newly made popup
 * shows. Delayed results are bracketed by a check just before and just after the moment they are
 * due. Clock, ad behaviour and remote service are process-wide settings, so the tests that change
 * them put them back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/FreeGiftStore.h"
#include "data/IRemoteSettings.h"
#include "data/RemoteSettingProvider.h"
#include "data/RemoteSettingsEvent.h"
#include "engine/reactive/MessageBus.h"
#include "engine/time/Clock.h"
#include "messages/RecievedItemMessage.h"
#include "engine/ui/UiComponents.h"
#include "messages/SpinMessage.h"
#include "popups/FreeCoinPopup.h"
#include "services/ads/AdsManager.h"
#include "tests/support/SocialPopupsScene.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::SocialPopupsScene;

// Records each message of one type while it lives. The handler captures this, so an instance must
// stay where it was built. The vector is declared first and therefore destroyed last, after the
// subscription that writes to it.
template <class T>
struct Catch {
  std::vector<T> got;
  Subscription sub = MessageBus::Default().Receive<T>([this](const T& m) { got.push_back(m); });
};

struct FreeCoins : SocialPopupsScene {
  using SocialPopupsScene::SocialPopupsScene;
  // Opens the popup by tapping the home screen's own button, so the route from that button is
  // covered too. Another Load makes a new popup, so the returned pointer has to be looked up again
  // after it.
  FreeCoinPopup* Open() {
    Load();
    auto* popup = h->Find("Canvas/FreeCoinPopup")->GetComponent<FreeCoinPopup>();
    EXPECT_TRUE(h->Tap("Canvas/BtnOpenFreeCoins"));
    h->Frames(1);
    return popup;
  }
  // Shown: spin, video, share.
  static std::vector<bool> Offers(FreeCoinPopup* p) { return {p->btnSpin->activeSelf(), p->btnAds->activeSelf(), p->btnShare->activeSelf()}; }
};

// Pins the local calendar date for a scope. The destructor brings the real date back even when a
// failed ASSERT leaves the test early. Declare it before the fixture, so the scene is both built
// and torn down under the pinned date.
struct DateGuard {
  DateGuard(int y, int m, int d) { LocalClock::Default().SetDate(y, m, d); }
  ~DateGuard() { LocalClock::Default().UseRealDate(); }
};

TEST(FreeCoinPopup, FirstUseShowsEveryOfferAndTheFreeSpinTurnsOnceThenWaitsForTomorrow) {
  DateGuard date(2026, 6, 10);
  FreeCoins f;
  FreeCoinPopup* popup = f.Open();
  EXPECT_EQ(FreeCoins::Offers(popup), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(popup->coinFollowYoutubeGO->activeSelf());
  EXPECT_FALSE(popup->coinFollowFbGO->activeSelf());

  Catch<SpinMessage> spins;
  ASSERT_TRUE(f.h->Tap("Canvas/FreeCoinPopup/Panel/SpinRow/BtnSpin"));
  // The popup host hands the message on once more to the wheel it makes.
  const size_t published = spins.got.size();
  ASSERT_GE(published, 1u);
  for (const auto& m : spins.got) EXPECT_TRUE(m.openPopupAndSpin) << "the wheel opens and turns once for free";
  EXPECT_EQ(FreeCoins::Offers(popup), (std::vector<bool>{false, true, true}));
  // The wheel now covers the screen; the offer's own button is what a second press would need.
  GameObject* again = f.h->Find("Canvas/FreeCoinPopup/Panel/SpinRow/BtnSpin");
  // Passes if the button is gone, is hidden, or refuses the click. The click is tried only when
  // the button is there and visible.
  EXPECT_FALSE(again && again->activeInHierarchy() && again->GetComponent<Button>()->Click()) << "no second free spin today";
  EXPECT_EQ(spins.got.size(), published);

  // A new popup on the same date has only the stored use to go by, so this shows that the spin is
  // remembered outside the popup object.
  f.Load();  // the home screen again, the same day
  popup = f.h->Find("Canvas/FreeCoinPopup")->GetComponent<FreeCoinPopup>();
  EXPECT_EQ(FreeCoins::Offers(popup), (std::vector<bool>{false, true, true}));
  LocalClock::Default().SetDate(2026, 6, 11);
  f.Load();
  popup = f.h->Find("Canvas/FreeCoinPopup")->GetComponent<FreeCoinPopup>();
  EXPECT_EQ(FreeCoins::Offers(popup), (std::vector<bool>{true, true, true})) << "back on the next calendar day";
}

// Each row uses the spin on one date, then loads the scene on another and looks at the button. The
// new-year rows matter because the day number falls from 365 or 366 to 1, so comparing day numbers
// alone would keep the offer hidden. The 2026-03-01 rows are day 60: going back to day 59 of the
// same year keeps it hidden, while day 59 of 2027 shows it again.
TEST(FreeCoinPopup, AnOfferUsedOnAnyDayComesBackOnTheNextOneAcrossTheNewYear) {
  struct Case {
    int usedYear, usedMonth, usedDay, openYear, openMonth, openDay;
    bool shown;
  };
  const Case cases[] = {
      {2025, 12, 31, 2025, 12, 31, false},
      {2025, 12, 31, 2026, 1, 1, true},
      {2024, 12, 31, 2025, 1, 1, true},   // day 366 of a leap year
      {2026, 3, 1, 2026, 2, 28, false},  // clock set back: not again that year before the day
      {2026, 3, 1, 2027, 2, 28, true},
  };
  for (const auto& c : cases) {
    DateGuard date(c.usedYear, c.usedMonth, c.usedDay);
    FreeCoins f;
    FreeCoinPopup* popup = f.Open();
    // The handler is called directly; only the stored use matters here, not the wheel that opens.
    popup->ClickSpin();
    LocalClock::Default().SetDate(c.openYear, c.openMonth, c.openDay);
    f.Load();
    popup = f.h->Find("Canvas/FreeCoinPopup")->GetComponent<FreeCoinPopup>();
    EXPECT_EQ(popup->btnSpin->activeSelf(), c.shown) << c.usedYear << "-" << c.usedMonth << "-" << c.usedDay << " then " << c.openYear << "-"
                                                      << c.openMonth << "-" << c.openDay;
  }
}

TEST(FreeCoinPopup, EveryPressLogsItsEventWithTheStoredPlayDay) {
  DateGuard date(2026, 8, 20);  // day 232 of the year: not the play day
  FreeCoins f;
  f.Open();
  // Set after the popup is open, so the event name has to take the play day at the press and not
  // when the popup was made.
  f.SetPlayDay(5);
  const std::pair<const char*, const char*> presses[] = {
      {"SpinRow/BtnSpin", "freecoin_btt_spin_day_5"},   {"ShareRow/BtnShare", "freecoin_btt_share_day_5"},
      {"FollowRow/Btn", "freecoin_btt_loginfb_day_5"},  {"GroupRow/Btn", "freecoin_btt_joingroup_day_5"},
      {"ChannelRow/Btn", "freecoin_btt_youtube_day_5"}, {"RateRow/Btn", "freecoin_btt_rate_day_5"},
      {"AdsRow/BtnAds", "freecoin_btt_video_day_5"},
  };
  for (const auto& [button, event] : presses) {
    // Pressed on the button itself: the wheel and the video that some offers open cover the screen.
    GameObject* node = f.h->Find(std::string("Canvas/FreeCoinPopup/Panel/") + button);
    ASSERT_NE(node, nullptr) << button;
    ASSERT_TRUE(node->GetComponent<Button>()->Click()) << button;
    EXPECT_EQ(f.analytics->Count(event), 1u) << button;
  }
}

TEST(FreeCoinPopup, ClosingRightAfterAFollowStillSetsItsFlagAndLeavingTheScreenDropsIt) {
  using Click = void (FreeCoinPopup::*)();
  const std::pair<Click, const char*> follows[] = {
      {&FreeCoinPopup::ClickFollowFB, "LogginFb"}, {&FreeCoinPopup::ClickJoinGroup, "joinGrounpFb"}, {&FreeCoinPopup::ClickYoutube, "FollowYoutube"}};
  // Ok and Fail are both run because the flag is expected whatever the login answers.
  for (auto behaviour : {DesktopSocialBehaviour::Ok, DesktopSocialBehaviour::Fail})
    for (const auto& [click, key] : follows) {
      FreeCoins f(behaviour);
      FreeCoinPopup* popup = f.Open();
      (popup->*click)();
      // The popup is hidden at once, yet the flag must still come. It is 0 at 2.9 seconds and 1 at
      // 3.1, so the delay of about 3 seconds keeps running while the popup is inactive.
      popup->ClickClose();
      f.h->Seconds(2.9);
      EXPECT_FALSE(popup->gameObject()->activeSelf());
      EXPECT_EQ(f.Flag(key), 0) << key;
      f.h->Seconds(0.2);
      EXPECT_EQ(f.Flag(key), 1) << key << " (" << DesktopSocialBehaviourName(behaviour) << ")";

      FreeCoins g(behaviour);
      popup = g.Open();
      (popup->*click)();
      g.h->Seconds(1);
      // Destroying is different from hiding: after 1 second the popup goes, and by 4 seconds the
      // flag is still unset, so the pending write belongs to the popup's lifetime.
      GameObject::Destroy(popup->gameObject());
      g.h->Seconds(3);
      EXPECT_EQ(g.Flag(key), 0) << key << ": the popup went first";
    }
}

TEST(FreeCoinPopup, FollowOffersOpenTheirPagesOnceWhateverTheLoginAndTheChannelBadgeGoesOnTheNextCreation) {
  for (auto behaviour : {DesktopSocialBehaviour::Ok, DesktopSocialBehaviour::Cancel}) {
    FreeCoins f(behaviour);
    FreeCoinPopup* popup = f.Open();
    popup->ClickFollowFB();
    f.Answer();
    popup->ClickJoinGroup();
    f.Answer();
    popup->ClickYoutube();
    popup->ClickFeedback();
    // Comparing the whole list checks the order and also that no page was opened twice, for
    // instance once before and once after a login.
    EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{SocialPopupsScene::kMaker, SocialPopupsScene::kGroup, SocialPopupsScene::kChannel,
                                                               SocialPopupsScene::kStore}))
        << DesktopSocialBehaviourName(behaviour);
    // Just past the 3-second flag delay. The badge is decided when the popup is made, so the open
    // one keeps it and only the popup from the next load drops it.
    f.h->Seconds(3.1);
    EXPECT_TRUE(popup->coinFollowYoutubeGO->activeSelf()) << "the badge stays until the popup is made again";
    f.Load();
    popup = f.h->Find("Canvas/FreeCoinPopup")->GetComponent<FreeCoinPopup>();
    EXPECT_FALSE(popup->coinFollowYoutubeGO->activeSelf());
  }
}

TEST(FreeCoinPopup, AWatchedVideoPaysItsCoinsThroughTheReceivedItemPopupAndASkippedOneChangesNothing) {
  for (auto behaviour : {DesktopAdsBehaviour::Watched, DesktopAdsBehaviour::Skipped}) {
    AdsManager::SetDesktopBehaviour(behaviour);
    FreeCoins f;
    FreeCoinPopup* popup = f.Open();
    // Waits for a video to be ready; the upper limit keeps the loop from running forever if none
    // comes.
    for (int i = 0; i < 200000 && !AdsManager::singleton()->IsReadyRewardVideo(); ++i) f.h->Frames(1);
    Catch<RecievedItemMessage> items;
    const int coins = GameData::Instance().Coin().Value();
    popup->ClickAds();
    // Long enough for the video and then for the received-item popup to pay by itself.
    f.h->Seconds(12);
    if (behaviour == DesktopAdsBehaviour::Watched) {
      // The popup host makes the received-item popup on the first record and sends it again.
      ASSERT_FALSE(items.got.empty());
      EXPECT_EQ(GameData::Instance().Coin().Value() - coins, 200) << "paid once, by the received-item popup";
      EXPECT_EQ(items.got[0].TypeReceiveItem, ItemType::COIN);
      EXPECT_EQ(items.got[0].number, 200);
      EXPECT_FALSE(items.got[0].activeBtnAds);
      EXPECT_TRUE(items.got[0].AutoClose);
      EXPECT_FALSE(popup->btnAds->activeSelf());
      EXPECT_FALSE(FreeGiftStore::IsAvailable(FreeGiftStore::kAdsFreeGift));
    } else {
      EXPECT_TRUE(items.got.empty());
      EXPECT_EQ(GameData::Instance().Coin().Value(), coins);
      // A skipped video does not use up the day's offer, so the button and its stored availability
      // both stay.
      EXPECT_TRUE(popup->btnAds->activeSelf());
      EXPECT_TRUE(FreeGiftStore::IsAvailable(FreeGiftStore::kAdsFreeGift));
    }
  }
  // The behaviour is static and would otherwise carry over into later tests.
  AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::Ready);
}

TEST(FreeCoinPopup, OnlyASuccessfulShareHidesTheShareOfferASecondLater) {
  for (auto behaviour : {DesktopSocialBehaviour::Ok, DesktopSocialBehaviour::Cancel, DesktopSocialBehaviour::Fail}) {
    FreeCoins f(behaviour);
    FreeCoinPopup* popup = f.Open();
    const int coins = GameData::Instance().Coin().Value();
    popup->ClickShareFB();
    f.Answer();
    // Still shown at 0.8 seconds and, after a successful share, hidden at 1.1, which brackets the
    // one-second delay. A cancelled or failed share must leave the offer in place at both points.
    f.h->Seconds(0.8);
    EXPECT_TRUE(popup->btnShare->activeSelf());
    f.h->Seconds(0.3);
    const bool ok = behaviour == DesktopSocialBehaviour::Ok;
    EXPECT_EQ(popup->btnShare->activeSelf(), !ok) << DesktopSocialBehaviourName(behaviour);
    EXPECT_EQ(FreeGiftStore::IsAvailable(FreeGiftStore::kShareFBFreeGift), !ok) << DesktopSocialBehaviourName(behaviour);
    EXPECT_EQ(GameData::Instance().Coin().Value(), coins) << "sharing pays nothing";
  }
}

// A remote-settings service whose events the test raises.
struct RaisedRemoteSettings : IRemoteSettings {
  // Kept as two separate events, so a test can tell which of them the popup reacts to.
  RemoteSettingsEvent updated, completed;
  // Returning the fallback leaves every setting at the caller's default.
  float GetFloat(const std::string&, float fallback) override { return fallback; }
  std::size_t KeyCount() const override { return 0; }
  Subscription OnUpdated(std::function<void()> h) override { return updated.Subscribe(std::move(h)); }
  Subscription OnFetchCompleted(std::function<void()> h) override { return completed.Subscribe(std::move(h)); }
};

TEST(FreeCoinPopup, LogsRemoteSettingsUpdatesWhileItLives) {
  auto remote = std::make_shared<RaisedRemoteSettings>();
  // Installed before the scene loads, so the popup subscribes to this service when it is made.
  RemoteSettingProvider::UseService(remote);
  {
    // The inner scope ends the scene before the service is taken away below.
    FreeCoins f;
    FreeCoinPopup* popup = f.Open();
    remote->updated.Raise();
    remote->completed.Raise();
    // Both events were raised but one line is logged, so a completed fetch alone must not count as
    // an update.
    EXPECT_EQ(f.h->LogCount("Handle Remote Settings Update"), 1);
    GameObject::Destroy(popup->gameObject());
    // One frame lets the destruction take effect and drop the subscription before the event is
    // raised again.
    f.h->Frames(1);
    remote->updated.Raise();
    EXPECT_EQ(f.h->LogCount("Handle Remote Settings Update"), 1) << "unsubscribed with the popup";
  }
  RemoteSettingProvider::UseService(nullptr);
}

}  // namespace
}  // namespace Tavoro
