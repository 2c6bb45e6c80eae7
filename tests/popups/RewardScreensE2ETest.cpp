// The spin and the shop opened from the gameplay screen, as a player reaches them.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "popups/ReceiveItemPopup.h"
#include "popups/SpinPopup.h"
#include "screens/UiManagerMultiScene.h"
#include "services/ads/AdsManager.h"
#include "services/ads/IapQuenby.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// Each test calls Open first, since it builds the harness h and sets gm, which points into the
// world that h owns and must not be used once h is reset. After that a test taps nodes by their
// path, steps game time with Until or the harness, and reads the outcome from GameData and from
// the popup nodes of the host.
class RewardScreens : public ::testing::Test {
 protected:
  // The order matters: the ads behaviour is set before the harness starts, and the profile is
  // filled before Gameplay is loaded, so the scene comes up with this stock on level 3.
  void Open(DesktopAdsBehaviour ads, int coins, int bombs) {
    AdsManager::SetDesktopBehaviour(ads);
    h = std::make_unique<::Tavoro::Test::Harness>();
    GameData::ResetForTests();
    auto& profile = GameData::Instance();
    profile.Tutorials().tutorialPlay.Complete = true;
    profile.Tutorials().tutorialUseBomb.Complete = true;
    profile.Tutorials().tutorialUseHint.Complete = true;
    profile.CurrentLevelPlay().SetValue(3);
    profile.Coin().SetValue(coins);
    profile.Bomb().SetValue(bombs);
    ASSERT_NE(h->Load("Gameplay"), nullptr);
    gm = h->world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    // The board gets at most 600 frames, ten seconds at 60 frames a second, and the loop stops on
    // the first frame that finds it ready.
    for (int i = 0; i < 600 && !gm->BoardReady(); ++i) h->Frames(1);
    ASSERT_TRUE(gm->BoardReady());
    // Under NotReady no video would come, so the wait is left out there. In the other modes the
    // test goes on once a video is ready, because a tap on a video button needs one.
    if (ads != DesktopAdsBehaviour::NotReady) ASSERT_TRUE(h->SettleUntil([] { return AdsManager::singleton()->IsReadyRewardVideo(); }));
  }
  // The harness goes first, so the running world is gone before its GameData is reset. The ads
  // behaviour is static and outlives a test, so it is put back to Ready for the next one.
  void TearDown() override {
    h.reset();
    GameData::ResetForTests();
    AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::Ready);
  }
  UiManagerMultiScene* Host() { return UiManagerMultiScene::singleton(); }
  // Steps until cond holds, at most `seconds` of game time.
  template <class F>
  bool Until(F cond, double seconds) {
    // The condition is tested before each frame, so one that already holds costs no game time, and
    // it is tested again on return, so one that comes true on the last frame still counts. A limit
    // of 12 seconds means at most 720 frames.
    for (int i = 0; i < seconds * 60 && !cond(); ++i) h->Frames(1);
    return cond();
  }
  int Coins() { return GameData::Instance().Coin().Value(); }

  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameplayManager* gm = nullptr;
};

// A watched video for a turn turns the wheel once, for nothing, and pays what it lands on.
void ExpectOneFreeTurn(RewardScreens& t, ::Tavoro::Test::Harness& h, int coinsBefore) {
  // Follows one turn from the video to the closed wheel. It subscribes before stepping any frame,
  // so a reward published at any point of the turn is counted, and sub has to stay alive until the
  // end for that.
  int paid = 0;
  auto sub = MessageBus::Default().Receive<RecievedItemMessage>([&](const RecievedItemMessage&) { ++paid; });
  SpinPopup* wheel = nullptr;
  // The wheel's node appears only after the video has been watched, so both the host and the node
  // are looked up again on each frame, for at most ten seconds.
  for (int i = 0; i < 60 * 10 && !wheel; ++i) {
    h.Frames(1);
    if (auto* host = UiManagerMultiScene::singleton(); host && host->spinPopupNode()) wheel = host->spinPopupNode()->GetComponent<SpinPopup>();
  }
  ASSERT_NE(wheel, nullptr) << "the wheel was made for the watched video";
  EXPECT_FALSE(h.Logged("cannot make Prefabs/SpinPopup"));
  EXPECT_TRUE(wheel->isSpinning) << "the free turn starts at once";
  EXPECT_EQ(GameData::Instance().Coin().Value(), coinsBefore) << "a free turn costs nothing";
  for (int i = 0; i < 60 * 10 && wheel->isSpinning; ++i) h.Frames(1);
  EXPECT_FALSE(wheel->isSpinning);
  // One payment may be counted twice here, because the popup host hands the first reward of a
  // screen on to the popup it has just made. That is why the check is for at least one.
  EXPECT_GE(paid, 1);
  EXPECT_TRUE(h.Logged("Reward "));
  // It pays once the received-item popup closes by itself.
  h.Seconds(2.5);
  EXPECT_TRUE(wheel->btnClickCoin->activeSelf());
  // Close is ignored while the wheel turns, so this tap comes after the turn has ended and the
  // reward popup has had time to go.
  EXPECT_TRUE(h.Tap("PopupHost/SpinPopup/BtnClose")) << "the wheel closes once it rests";
  h.Seconds(0.5);
  EXPECT_FALSE(wheel->gameObject()->activeSelf());
  (void)t;
}

// With 100 coins the player could also afford a coin turn at 60, so an unchanged balance shows
// that the turn was paid for by the video.
TEST_F(RewardScreens, TheHudsVideoForASpinTurnsTheWheelOnceForFree) {
  Open(DesktopAdsBehaviour::Watched, 100, 3);
  ASSERT_TRUE(h->Tap("Canvas/GameplayUI/SideLeft/BtnSpin"));
  ExpectOneFreeTurn(*this, *h, 100);
}

TEST_F(RewardScreens, TheWinPopupsVideoForASpinTurnsTheWheelOnceForFree) {
  Open(DesktopAdsBehaviour::Watched, 100, 3);
  int wins = 0;
  auto sub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
  // The level is won by typing its main word, one letter per input event, as a keyboard would send
  // it.
  for (char c : gm->mainWord) UiInput::TextInput(std::string(1, c));
  ASSERT_TRUE(Until([&] { return wins > 0; }, 30));
  // The win message comes before its popup can be used, so the popup gets three seconds to appear
  // before its buttons are looked up.
  h->Seconds(3);
  // The win popup offers one of its two videos at random; this run takes the spin.
  GameObject* ads = h->Find("CanvasPopup/WinPopup/Panel/BtnAds");
  GameObject* spin = h->Find("CanvasPopup/WinPopup/Panel/BtnSpin");
  ASSERT_TRUE(ads && spin);
  ads->SetActive(false);
  spin->SetActive(true);
  // The balance is read after the win instead of being taken as the 100 set above, so coins that
  // the win itself may add do not disturb the check for a free turn.
  const int coins = Coins();
  ASSERT_TRUE(h->Tap("CanvasPopup/WinPopup/Panel/BtnSpin"));
  ExpectOneFreeTurn(*this, *h, coins);
}

TEST_F(RewardScreens, TheHudsCoinCounterOpensTheShopWhereOneVideoPaysSixty) {
  Open(DesktopAdsBehaviour::Watched, 100, 3);
  ASSERT_TRUE(h->Tap("Canvas/GameplayUI/Top/CoinCounter"));
  ASSERT_NE(Host()->shopPopupNode(), nullptr);
  EXPECT_FALSE(h->Logged("cannot make Prefabs/ShopPopup"));
  h->Seconds(0.5);
  ASSERT_TRUE(h->Tap("PopupHost/ShopPopup/Panel/OfferOne/BtnBuy"));
  // The coins arrive only when the received-item popup has closed, so the test waits for the
  // balance of 100 + 60 = 160 and does not read it right after the tap.
  ASSERT_TRUE(Until([&] { return Coins() == 160; }, 12));
  ASSERT_TRUE(h->Tap("PopupHost/ShopPopup/BtnClose"));
  h->Seconds(0.5);
  EXPECT_FALSE(Host()->shopPopupNode()->activeSelf());
  EXPECT_TRUE(h->Tap("Canvas/GameplayUI/Top/BtnPause")) << "the game goes on under a closed shop";
}

TEST_F(RewardScreens, TheBoosterWithoutBombsAndSixtyCoinsSendsToTheShopWhereThreeVideosPayThreeHundred) {
  Open(DesktopAdsBehaviour::Watched, 60, 0);
  ASSERT_TRUE(h->Tap("Canvas/GameplayUI/SideRight/BtnBomb"));
  // The price is 60, and a purchase needs more than that: exactly 60 coins buy nothing and lead to
  // the shop with the balance untouched.
  EXPECT_EQ(Coins(), 60) << "sixty coins are not more than the price";
  ASSERT_NE(Host()->shopPopupNode(), nullptr);
  EXPECT_TRUE(Host()->shopPopupNode()->activeSelf());
  h->Seconds(0.5);
  ASSERT_TRUE(h->Tap("PopupHost/ShopPopup/Panel/OfferThree/BtnBuy"));
  auto* offers = Host()->shopPopupNode()->GetComponent<IapQuenby>();
  EXPECT_TRUE(offers->panel->activeSelf());
  // Between the videos a countdown of 15 labels runs at one a second. Two countdowns take about 30
  // seconds on top of the three videos, hence the wide limit of 80.
  ASSERT_TRUE(Until([&] { return !offers->SeriesRunning(); }, 80));
  EXPECT_FALSE(offers->panel->activeSelf());
  // The series is over before its last reward is paid, so the balance needs a wait of its own: 60
  // + 3 * 100 = 360.
  ASSERT_TRUE(Until([&] { return Coins() == 360; }, 10)) << Coins();
  // With coins the booster pays and the shop stays shut.
  ASSERT_TRUE(h->Tap("PopupHost/ShopPopup/BtnClose"));
  h->Seconds(0.5);
  ASSERT_TRUE(h->Tap("Canvas/GameplayUI/SideRight/BtnBomb"));
  // 360 - 60 = 300, so the booster was bought with coins this time.
  EXPECT_EQ(Coins(), 300);
  EXPECT_FALSE(Host()->shopPopupNode()->activeSelf());
}

TEST_F(RewardScreens, TheWheelsCoinTurnWithTooFewCoinsOpensTheShopAboveIt) {
  // 59 is one coin short of the price of a turn.
  Open(DesktopAdsBehaviour::Ready, 59, 3);
  MessageBus::Default().Publish(SpinMessage{false});
  h->Seconds(0.5);
  ASSERT_TRUE(h->Tap("PopupHost/SpinPopup/Buttons/BtnCoin"));
  ASSERT_NE(Host()->shopPopupNode(), nullptr);
  // Siblings with a higher index are drawn later, so the shop has to come after the wheel to cover
  // it.
  EXPECT_GT(Host()->shopPopupNode()->GetSiblingIndex(), Host()->spinPopupNode()->GetSiblingIndex());
  h->Seconds(0.5);
  ASSERT_TRUE(h->Tap("PopupHost/ShopPopup/BtnClose"));
  h->Seconds(0.5);
  EXPECT_TRUE(h->Tap("PopupHost/SpinPopup/BtnClose")) << "the wheel is there again once the shop closes";
}

}  // namespace
}  // namespace Tavoro
