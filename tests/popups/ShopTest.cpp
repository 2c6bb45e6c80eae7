/*
 * Tests the shop popup and its offers of one and of three rewarded videos inside a running
 * fixture. OpenShop publishes the message that shows the shop, the tests press the offers by
 * calling their click methods, and stepped frames let the videos, the countdown and the reward
 * popup play out. Rewards are checked twice: as messages recorded by Paid, and as coins in
 * GameData, which change only after the reward popup has closed. Where the ads mode matters,
 * AdsMode is declared before Fixture and WaitForVideo runs before the first press.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiComponents.h"
#include "popups/ReceiveItemPopup.h"
#include "popups/ShopElementInstance.h"
#include "popups/ShopPopup.h"
#include "services/ads/DesktopRewardedVideo.h"
#include "services/ads/IapQuenby.h"
#include "tests/popups/RewardsTestSupport.h"

namespace Tavoro {
namespace {

using namespace RewardsTest;

// The shop can be fetched straight after Publish, since the host makes or shows it while the
// message is delivered. The result is null when there is no host or it made no shop.
IapQuenby* OpenShop() {
  MessageBus::Default().Publish(ShowShopMessage{});
  auto* host = UiManagerMultiScene::singleton();
  if (!host || !host->shopPopupNode()) return nullptr;
  return host->shopPopupNode()->GetComponent<IapQuenby>();
}

TEST(ShopPopup, OpensWithItsMotionFromHiddenAndAnOpenShopStaysAsItIs) {
  Fixture f;
  IapQuenby* offers = OpenShop();
  ASSERT_NE(offers, nullptr);
  GameObject* shop = offers->gameObject();
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_TRUE(shop->GetComponent<ShopPopup>()->isEnable);
  f.h->Frames(2);
  EXPECT_TRUE(shop->activeSelf()) << "the start step keeps a shop a message opened";
  EXPECT_FALSE(offers->panel->activeSelf());
  f.h->Seconds(1);
  // The scale is taken after a second, when the opening motion is over. If the second message
  // restarted the motion, the scale would differ three frames later.
  const Vec3 rest = shop->transform().localScale();
  MessageBus::Default().Publish(ShowShopMessage{});
  f.h->Frames(3);
  EXPECT_EQ(shop->transform().localScale().x, rest.x) << "no second opening motion";
  shop->GetComponent<ShopPopup>()->ClickClose();
  f.h->Seconds(0.5);
  EXPECT_FALSE(shop->activeSelf());
  MessageBus::Default().Publish(ShowShopMessage{});
  EXPECT_TRUE(shop->activeSelf());
  f.h->Frames(3);
  // Three frames into the motion the scale has not yet reached its final value, which shows that a
  // closed shop opens with its motion again.
  EXPECT_NE(shop->transform().localScale().x, 1.0f) << "opening again plays the motion";
  EXPECT_EQ(UiManagerMultiScene::singleton()->shopPopupNode(), shop) << "one shop per screen";
  // The entries carry their amounts; buying through the entry itself does nothing.
  auto entries = shop->GetComponentsInChildren<ShopElementInstance>(true);
  // The argument true also finds entries on inactive nodes.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->typeShop, TypeShop::WatchAdsGetCoin);
  entries[0]->ClickBuy();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(f.h->Errors().empty()) << f.h->Errors().front();
}

TEST(ShopPopup, OneWatchedVideoPaysSixtyAboveTheShopWithTheCoinFlightOnTop) {
  // Declared before the fixture, so the mode is set before the game starts, and put back after the
  // fixture is gone, since locals are destroyed in reverse order.
  AdsMode mode(DesktopAdsBehaviour::Watched);
  Fixture f;
  WaitForVideo(*f.h);
  // The received-item popup and the coin flight exist before the shop is first made.
  MessageBus::Default().Publish(RecievedItemMessage{ItemType::COIN, 5, false, true});
  // Long enough for this first reward to close its popup and pay its 5 coins. Paid and the coin
  // balance are both set up later, so neither includes them.
  f.h->Seconds(2.5);
  Paid paid;
  IapQuenby* offers = OpenShop();
  ASSERT_NE(offers, nullptr);
  GameObject* canvas = offers->gameObject()->parent();
  auto* host = UiManagerMultiScene::singleton();
  const int n = canvas->childCount();
  // The wanted order from the top is coin flight, received-item popup, then the shop somewhere
  // below, although the shop is the last of the three to be made.
  EXPECT_EQ(host->effectCollectCoinNode()->GetSiblingIndex(), n - 1);
  EXPECT_EQ(host->receiveItemPopupNode()->GetSiblingIndex(), n - 2);
  EXPECT_LT(offers->gameObject()->GetSiblingIndex(), n - 2);
  const int coins = GameData::Instance().Coin().Value();
  GameData::Instance().CurrentLevelPlay().SetValue(3);
  offers->ClickOneAds();
  // The event name carries the current level, which is why level 3 is set before the press.
  EXPECT_EQ(f.analytics->Count("shop_btt_video1_level_3"), 1u);
  f.h->Seconds(6);
  ASSERT_EQ(paid.got.size(), 1u);
  EXPECT_EQ(paid.got[0].number, 60);
  EXPECT_TRUE(paid.got[0].AutoClose);
  EXPECT_TRUE(host->receiveItemPopupNode()->activeSelf()) << "the reward shows over the open shop";
  f.h->Seconds(2.5);
  // The balance rises only once the reward popup has closed by itself, 2.5 seconds after the check
  // that it is still showing.
  EXPECT_EQ(GameData::Instance().Coin().Value(), coins + 60);
}

TEST(IapQuenby, ThreeWatchedVideosPayThreeHundredAndThePanelHidesAfterTheThird) {
  AdsMode mode(DesktopAdsBehaviour::Watched);
  Fixture f;
  WaitForVideo(*f.h);
  Paid paid;
  IapQuenby* offers = OpenShop();
  ASSERT_NE(offers, nullptr);
  const int coins = GameData::Instance().Coin().Value();
  offers->ClickThreeAds();
  EXPECT_EQ(f.analytics->Count("shop_btt_video5_level_1"), 1u);
  EXPECT_TRUE(offers->panel->activeSelf());
  // The counter names the video the series has come to, not the number already watched: it is 1 as
  // soon as the first one starts.
  EXPECT_EQ(offers->countVideo, 1);
  // Video one, then the countdown: "Waiting \n" 14 ... 0, one a second.
  for (int i = 0; i < 60 * 10 && paid.got.empty(); ++i) f.h->Frames(1);
  ASSERT_EQ(paid.got.size(), 1u);
  std::vector<std::string> shown;
  // Gathers each new label once while the first countdown runs. The limit of 16 seconds leaves a
  // little room over the 15 labels.
  for (int i = 0; i < 60 * 16 && offers->countVideo == 1; ++i) {
    f.h->Frames(1);
    const std::string& now = offers->txtWaiting->text;
    if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
  }
  ASSERT_EQ(shown.size(), 15u);
  // The labels run from 14 down to 0: i = 0 expects 14 and i = 14 expects 0, which makes 15 of
  // them.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(shown[i], "Waiting \n" + std::to_string(14 - i));
  EXPECT_EQ(offers->countVideo, 2);
  EXPECT_TRUE(offers->panel->activeSelf());
  offers->ClickThreeAds();  // a press during the series starts nothing new
  EXPECT_EQ(offers->countVideo, 2);
  for (int i = 0; i < 60 * 60 && offers->SeriesRunning(); ++i) f.h->Frames(1);
  EXPECT_EQ(offers->countVideo, 3);
  EXPECT_FALSE(offers->panel->activeSelf()) << "hidden after the third video's answer";
  ASSERT_EQ(paid.got.size(), 3u);
  for (const auto& m : paid.got) EXPECT_EQ(m.number, 100);
  // The series ends before its last reward popups have closed, so the balance is read after a
  // further wait.
  f.h->Seconds(12);
  EXPECT_EQ(GameData::Instance().Coin().Value(), coins + 300) << "every reward paid once";
}

TEST(IapQuenby, ASecondVideoNotReadyAfterTheCountdownEndsTheSeriesWithOneHundredPaid) {
  AdsMode mode(DesktopAdsBehaviour::Watched);
  Fixture f;
  WaitForVideo(*f.h);
  Paid paid;
  IapQuenby* offers = OpenShop();
  ASSERT_NE(offers, nullptr);
  offers->ClickThreeAds();
  // The video after this one never loads.
  AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::NotReady);
  for (int i = 0; i < 60 * 40 && offers->SeriesRunning(); ++i) f.h->Frames(1);
  EXPECT_FALSE(offers->SeriesRunning());
  EXPECT_FALSE(offers->panel->activeSelf());
  // The counter has moved on to the second video although that one never played.
  EXPECT_EQ(offers->countVideo, 2);
  ASSERT_EQ(paid.got.size(), 1u);
  EXPECT_EQ(paid.got[0].number, 100);
}

TEST(IapQuenby, SkippedVideosPayNothingButTheSeriesGoesOnAndNoVideoMeansNoSeries) {
  {
    // Each mode has its own block, so the first fixture is torn down before the next one starts
    // with another behaviour.
    AdsMode mode(DesktopAdsBehaviour::Skipped);
    Fixture f;
    WaitForVideo(*f.h);
    Paid paid;
    IapQuenby* offers = OpenShop();
    offers->ClickOneAds();
    offers->ClickThreeAds();  // the one-video offer's video is showing: the series still starts on a ready check
    for (int i = 0; i < 60 * 60 && offers->SeriesRunning(); ++i) f.h->Frames(1);
    EXPECT_FALSE(offers->SeriesRunning());
    EXPECT_TRUE(paid.got.empty());
  }
  {
    AdsMode mode(DesktopAdsBehaviour::NotReady);
    Fixture f;
    // The wait also ends when a failed load is logged, so it returns here although no video
    // becomes ready.
    WaitForVideo(*f.h);
    IapQuenby* offers = OpenShop();
    offers->ClickThreeAds();
    EXPECT_FALSE(offers->panel->activeSelf());
    EXPECT_FALSE(offers->SeriesRunning());
  }
}

TEST(IapQuenby, AVideoThatFailsToShowLeavesThePanelWithItsWayOut) {
  AdsMode mode(DesktopAdsBehaviour::Fail);
  Fixture f;
  WaitForVideo(*f.h);
  IapQuenby* offers = OpenShop();
  offers->ClickThreeAds();
  // Longer than a whole countdown, so a panel that closed by itself after some time would be
  // noticed.
  f.h->Seconds(20);
  EXPECT_TRUE(offers->panel->activeSelf()) << "no answer ever comes";
  // The stop button is the player's way to end a series that gets no answer: it hides the panel
  // and clears the running state.
  ASSERT_TRUE(f.h->Tap("PopupHost/ShopPopup/WaitingPanel/Box/BtnStop"));
  EXPECT_FALSE(offers->panel->activeSelf());
  EXPECT_FALSE(offers->SeriesRunning());
}

}  // namespace
}  // namespace Tavoro
