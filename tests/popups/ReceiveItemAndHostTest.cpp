/*
 * Covers the path of a reward from its message to the player's balance, and the host that makes
 * overlay popups on demand. The first message of a kind makes the popup, and the host publishes
 * the record again so that the new popup receives it; later messages go to the existing one. The
 * popup pays after a delay or on a press, and a coin payment in turn starts the coin flight. The
 * last tests check where coins land and how the host orders its overlays. Ad behaviour is
 * process-wide and is set back after use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/UiComponents.h"
#include "popups/EffectCollectionCoinUI.h"
#include "popups/ReceiveItemPopup.h"
#include "screens/UiManagerMultiScene.h"
#include "services/ads/AdsManager.h"
#include "tests/popups/PopupsTestSupport.h"

namespace Tavoro {
namespace {

using PopupsTest::Catch;
using PopupsTest::Fixture;

RecievedItemMessage Item(ItemType t, int n, bool ads, bool autoClose) {
  RecievedItemMessage m;
  m.TypeReceiveItem = t;
  m.number = n;
  m.activeBtnAds = ads;
  m.AutoClose = autoClose;
  return m;
}

// Looks at direct children only and needs the exact name.
int ChildrenNamed(GameObject* parent, const std::string& name) {
  int n = 0;
  for (auto& c : parent->children()) n += c->name() == name;
  return n;
}

TEST(PopupHost, TheFirstRewardMakesThePopupWhichShowsItAndTheSecondGoesToItAlone) {
  Fixture f;
  auto* host = UiManagerMultiScene::singleton();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->receiveItemPopupNode(), nullptr) << "nothing is made before its message";

  MessageBus::Default().Publish(Item(ItemType::COIN, 35, false, true));
  GameObject* node = host->receiveItemPopupNode();
  ASSERT_NE(node, nullptr);
  auto* popup = node->GetComponent<ReceiveItemPopup>();
  EXPECT_TRUE(node->activeSelf());
  EXPECT_EQ(popup->numberTxt->text, "+35");
  EXPECT_EQ(popup->imageReward->sprite, popup->coin);
  EXPECT_FALSE(popup->btnAds->activeSelf()) << "an auto-closing reward never offers the video";
  EXPECT_EQ(f.h->LogCount("RecievedItemMessage"), 1) << "the republished record reached the new popup once";

  // The automatic payment: 2 seconds later 35 coins, hidden, coins fly to the counter.
  const int before = GameData::Instance().Coin().Value();
  // 1.9 and then 2.1 seconds bracket the automatic payment, which must not come early.
  f.h->Seconds(1.9);
  EXPECT_EQ(GameData::Instance().Coin().Value(), before);
  f.h->Seconds(0.2);
  EXPECT_EQ(GameData::Instance().Coin().Value(), before + 35);
  EXPECT_FALSE(node->activeSelf());
  GameObject* effect = host->effectCollectCoinNode();
  ASSERT_NE(effect, nullptr) << "the coin payment made the coin flight";
  auto* flight = effect->GetComponent<EffectCollectionCoinUI>();
  ASSERT_FALSE(flight->images.empty());
  EXPECT_TRUE(flight->images[0]->activeSelf());

  MessageBus::Default().Publish(Item(ItemType::BOMB, 5, false, true));
  // One more line for the second reward: the popup heard it directly and the host did not send it
  // again.
  EXPECT_EQ(f.h->LogCount("RecievedItemMessage"), 2);
  EXPECT_EQ(host->receiveItemPopupNode(), node);
  EXPECT_EQ(ChildrenNamed(node->parent(), "RecieveItemPopup"), 1) << "the second reward made nothing new";
}

// An item type with the expected gain in coins and in bombs, and whether the bomb picture is
// shown. The picture is kept apart from the payment because HINT pays into bombs but shows the
// coin.
struct PaymentCase {
  ItemType type;
  int coins, bombs;
  bool bombPicture;
};

TEST(ReceiveItemPopup, CoinsGoToCoinAndEveryOtherItemToBomb) {
  const PaymentCase cases[] = {{ItemType::COIN, 40, 0, false}, {ItemType::BOMB, 0, 40, true}, {ItemType::HINT, 0, 40, false}};
  for (const auto& c : cases) {
    Fixture f;
    const int coins0 = GameData::Instance().Coin().Value(), bombs0 = GameData::Instance().Bomb().Value();
    MessageBus::Default().Publish(Item(c.type, 40, false, false));
    auto* popup = UiManagerMultiScene::singleton()->receiveItemPopupNode()->GetComponent<ReceiveItemPopup>();
    EXPECT_EQ(popup->imageReward->sprite, c.bombPicture ? popup->bomb : popup->coin);
    EXPECT_TRUE(popup->bgSpin->activeSelf()) << "a reward that waits for the player shows its background";
    // Well past the 2 seconds after which an auto-closing reward would have been paid.
    f.h->Seconds(3);
    EXPECT_EQ(GameData::Instance().Coin().Value(), coins0) << "without AutoClose it waits for the player";
    popup->GetCoin();
    EXPECT_EQ(GameData::Instance().Coin().Value() - coins0, c.coins);
    EXPECT_EQ(GameData::Instance().Bomb().Value() - bombs0, c.bombs);
    // A second press must add nothing. Coins and bombs are summed, so a repeat payment into either
    // balance would show as 80 instead of 40.
    popup->GetCoin();
    EXPECT_EQ(GameData::Instance().Coin().Value() - coins0 + GameData::Instance().Bomb().Value() - bombs0, 40) << "paid once";
  }
}

TEST(ReceiveItemPopup, RewardsArrivingTogetherAreEachShownAndPaidOnce) {
  Fixture f;
  const int coins0 = GameData::Instance().Coin().Value(), bombs0 = GameData::Instance().Bomb().Value();
  MessageBus::Default().Publish(Item(ItemType::COIN, 10, false, true));
  // The next two rewards arrive while the first still has a second to wait. They must queue and
  // not overwrite it: coins rise by 10 + 25 = 35 and bombs by 3. At 2 seconds for each reward the
  // three need about 6, well within the 9 that pass in all.
  f.h->Seconds(1);
  MessageBus::Default().Publish(Item(ItemType::BOMB, 3, false, true));
  MessageBus::Default().Publish(Item(ItemType::COIN, 25, false, true));
  f.h->Seconds(8);
  EXPECT_EQ(GameData::Instance().Coin().Value() - coins0, 35);
  EXPECT_EQ(GameData::Instance().Bomb().Value() - bombs0, 3);
}

TEST(ReceiveItemPopup, AWatchedVideoDoublesTheAmountAndASkippedOneKeepsIt) {
  for (auto behaviour : {DesktopAdsBehaviour::Watched, DesktopAdsBehaviour::Skipped}) {
    AdsManager::SetDesktopBehaviour(behaviour);
    Fixture f;
    // The video button depends on a loaded ad, so the reward is published only once one is ready.
    ASSERT_TRUE(f.h->SettleUntil([] { return AdsManager::singleton()->IsReadyRewardVideo(); }));
    const int coins0 = GameData::Instance().Coin().Value();
    MessageBus::Default().Publish(Item(ItemType::COIN, 100, true, false));
    auto* popup = UiManagerMultiScene::singleton()->receiveItemPopupNode()->GetComponent<ReceiveItemPopup>();
    ASSERT_TRUE(popup->btnAds->activeSelf());
    popup->ClickAds();
    EXPECT_FALSE(popup->btnAds->activeSelf());
    f.h->Seconds(7);
    // The 100 coins become 200 after a watched video. A skipped one leaves 100, and the button is
    // gone either way, so there is no second try.
    const int expected = behaviour == DesktopAdsBehaviour::Watched ? 200 : 100;
    EXPECT_EQ(popup->numberTxt->text, "+" + std::to_string(expected));
    popup->GetCoin();
    EXPECT_EQ(GameData::Instance().Coin().Value() - coins0, expected);
  }
  // Set back because the static behaviour outlives the fixture.
  AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::Ready);
}

TEST(CoinFlight, DefaultRecordHidesTheCoinsAndZeroEndFliesToTheCounterExplicitEndIgnoresIt) {
  Fixture f;
  EffectUIMessage off;  // isOff starts true
  // Even a record that switches the coins off makes the flight node; only its coins stay hidden.
  MessageBus::Default().Publish(off);
  auto* host = UiManagerMultiScene::singleton();
  ASSERT_NE(host->effectCollectCoinNode(), nullptr);
  auto* flight = host->effectCollectCoinNode()->GetComponent<EffectCollectionCoinUI>();
  EXPECT_TRUE(flight->gameObject()->activeSelf());
  for (auto* coin : flight->images) EXPECT_FALSE(coin->activeSelf());

  const Vec3 counter = f.Find("Canvas/CoinCounter")->transform().position();
  GameObject* coin = flight->images[0];
  // A zero end point stands for the coin counter, so the landing is compared with the counter's
  // position and not with the origin.
  flight->HandleEffectCoin(coin, Vec3{0, 0, 0});
  const Vec3 start = coin->transform().localPosition();
  EXPECT_GE(start.x, -250);
  EXPECT_LT(start.x, 250);
  EXPECT_EQ(start.z, 0);
  Vec3 last{};
  // Keeps the position from before each frame while the coin is visible, so the value left is the
  // last one before it lands and hides. That is a step short of the target, hence the tolerance of
  // 40. The frame limit ends the loop if the coin never lands.
  for (int i = 0; i < 70 && coin->activeSelf(); ++i) {
    last = coin->transform().position();
    f.h->Frames(1);
  }
  EXPECT_FALSE(coin->activeSelf()) << "hidden when it lands, within a second";
  EXPECT_NEAR(last.x, counter.x, 40);
  EXPECT_NEAR(last.y, counter.y, 40);

  const Vec3 target{300, -400, 0};
  // The same coin is used again once hidden, this time with a target of its own that must win over
  // the counter.
  flight->HandleEffectCoin(coin, target);
  for (int i = 0; i < 70 && coin->activeSelf(); ++i) {
    last = coin->transform().position();
    f.h->Frames(1);
  }
  EXPECT_NEAR(last.x, target.x, 40);
  EXPECT_NEAR(last.y, target.y, 40);
}

// Assets whose Prefabs also hold a stand-in shop, so the host's reordering can be seen.
struct AssetsWithShop {
  ::Tavoro::Test::TempDir dir;
  // Links every asset entry except Prefabs, which becomes a real directory holding a link to each
  // prefab. A file can then be added there without writing into the real assets.
  AssetsWithShop() {
    namespace fs = std::filesystem;
    const fs::path real = ::Tavoro::Test::Harness::DefaultAssets();
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "Prefabs") fs::create_directory_symlink(e.path(), dir.path() / e.path().filename());
    fs::create_directories(dir.path() / "Prefabs");
    for (auto& e : fs::directory_iterator(real / "Prefabs")) fs::create_symlink(e.path(), dir.path() / "Prefabs" / e.path().filename());
    // A shop prefab that already exists is used as it is; the minimal one is written only when
    // there is none.
    if (!fs::exists(dir.path() / "Prefabs" / "ShopPopup.json"))
      std::ofstream(dir.path() / "Prefabs" / "ShopPopup.json") << R"({"name": "ShopPopup", "rect": {"stretch": true}})";
  }
};

TEST(PopupHost, AShopMadeAfterTheRewardOverlaysGoesBelowThemWithTheCoinFlightLast) {
  // Declared before the fixture, so the directory is still there until the scene has been torn
  // down.
  AssetsWithShop assets;
  Fixture f(assets.dir.path());
  auto* host = UiManagerMultiScene::singleton();
  // Without AutoClose the reward stays open, so it is still on screen when the shop is made.
  MessageBus::Default().Publish(Item(ItemType::COIN, 1, false, false));
  EffectUIMessage fly;
  fly.isOff = false;
  MessageBus::Default().Publish(fly);
  EXPECT_EQ(host->effectCollectCoinNode()->GetSiblingIndex(), host->receiveItemPopupNode()->GetSiblingIndex() + 1)
      << "each new overlay goes last";
  MessageBus::Default().Publish(ShowShopMessage{});
  ASSERT_NE(host->shopPopupNode(), nullptr);
  // The shop is made last but must not stay last. From the end of the sibling list the order has
  // to be coin flight, received-item popup, shop: with 10 children that is 9, 8 and 7.
  const int n = host->shopPopupNode()->parent()->childCount();
  EXPECT_EQ(host->effectCollectCoinNode()->GetSiblingIndex(), n - 1);
  EXPECT_EQ(host->receiveItemPopupNode()->GetSiblingIndex(), n - 2);
  EXPECT_EQ(host->shopPopupNode()->GetSiblingIndex(), n - 3);
}

}  // namespace
}  // namespace Tavoro
