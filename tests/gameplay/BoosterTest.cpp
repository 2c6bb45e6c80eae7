/*
 * Checks the bomb booster from payment to effect. A press, sent as a BombMessage or made by
 * calling HandleUseBomb, first settles the price, then removes up to two decoy tiles or, when no
 * decoy is left, hints the next slot. Cases set the wallet through Start's profile callback, press
 * after Ready, and compare the tiles, the slots, the wallet and the icon messages.
 */
#include "tests/gameplay/BoardFixture.h"

namespace Tavoro::GameplayTest {
namespace {

using Booster = BoardTest;

// Counts tiles already marked as removed. The mark is set by the time a press returns, so no
// frames are needed before counting.
int Removed(GameplayManager* gm) {
  int n = 0;
  for (auto* t : gm->pickLetterBoxs) n += t->bombAcitve ? 1 : 0;
  return n;
}

struct PriceCase {
  int bombs, coins;
  bool paid;
  int bombsAfter, coinsAfter;
};

TEST_F(Booster, PaysWithABombElseMoreCoinsThanThePriceElseOpensTheShop) {
  // The price is 60 coins and the balance must exceed it: 60 buys nothing, while 61 buys a press
  // and leaves 1. A bomb in stock is spent first and leaves the coins alone.
  const PriceCase cases[] = {
      {0, 60, false, 0, 60},
      {0, 61, true, 0, 1},
      {0, 0, false, 0, 0},
      {2, 60, true, 1, 60},
      {1, 500, true, 0, 500},
  };
  for (const auto& c : cases) {
    Start(3, Tuts::AllDone, [&](GameData& gd) {
      gd.Bomb().SetValue(c.bombs);
      gd.Coin().SetValue(c.coins);
    });
    Ready();
    // Created after Ready so that messages from loading the scene are not counted.
    Recorder<ShowShopMessage> shop;
    Recorder<BombChangeIconMessage> icon;
    MessageBus::Default().Publish(BombMessage{});
    EXPECT_EQ(GameData::Instance().Bomb().Value(), c.bombsAfter) << c.bombs << " bombs, " << c.coins << " coins";
    EXPECT_EQ(GameData::Instance().Coin().Value(), c.coinsAfter) << c.bombs << " bombs, " << c.coins << " coins";
    // The popup host hands its first message on once more, to the shop it has just made.
    EXPECT_EQ(shop.count(), c.paid ? 0u : 2u);
    EXPECT_EQ(icon.count(), c.paid ? 1u : 0u) << "no icon change without payment";
    EXPECT_EQ(Removed(gm), c.paid ? 2 : 0);
  }
}

TEST_F(Booster, ThreeDecoysThenAHint) {
  // Level 3 has the decoys a, b and c. The first press takes two, the second takes the last, and
  // the next two hint slots 0 and 1.
  Start(3, Tuts::AllDone, [](GameData& gd) { gd.Bomb().SetValue(5); });
  Ready();
  Recorder<BombChangeIconMessage> icon;
  gm->HandleUseBomb();
  EXPECT_EQ(Removed(gm), 2);
  ASSERT_EQ(icon.count(), 1u);
  EXPECT_FALSE(icon.got[0].hint) << "three decoys before the press";
  for (auto* t : gm->pickLetterBoxs)
    if (t->bombAcitve) EXPECT_FALSE(t->mainKey) << "only decoys are removed";
  h->Seconds(1.0);
  gm->HandleUseBomb();
  EXPECT_EQ(Removed(gm), 3);
  EXPECT_TRUE(icon.got[1].hint) << "the last decoy goes: the icon turns to a hint";
  h->Seconds(1.0);
  EXPECT_EQ(ShownTiles(), 4);
  gm->HandleUseBomb();
  EXPECT_TRUE(Slot(0)->showHint);
  EXPECT_FALSE(Slot(1)->showHint);
  EXPECT_TRUE(icon.got[2].hint);
  // Three of the five bombs are spent by now; a hint costs one just as a removal does.
  EXPECT_EQ(GameData::Instance().Bomb().Value(), 2);
  gm->HandleUseBomb();
  EXPECT_TRUE(Slot(1)->showHint) << "hints fill the row from the left";
}

TEST_F(Booster, AHintSendsThePlacedLettersBackAndStopsWhenEverySlotIsHinted) {
  Start(6, Tuts::AllDone, [](GameData& gd) { gd.Bomb().SetValue(3); });  // milk: two hints at start, no decoys
  Ready();
  Type("mil");
  ASSERT_EQ(gm->currentLetterAnswer, 3);
  gm->HandleUseBomb();
  EXPECT_TRUE(Slot(2)->showHint);
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  EXPECT_EQ(Row(), "");
  EXPECT_EQ(ShownTiles(), 4) << "the placed tiles are back";
  EXPECT_TRUE(gm->selectingLetterBoxes.empty());
  gm->HandleUseBomb();
  EXPECT_TRUE(Slot(3)->showHint);
  EXPECT_EQ(GameData::Instance().Bomb().Value(), 1);
  Recorder<BombChangeIconMessage> icon;
  // All four slots are hinted, so this press has nothing to give and must leave both wallet and
  // icon alone.
  gm->HandleUseBomb();
  EXPECT_TRUE(h->Logged("Dont Have Hint Key To Show"));
  EXPECT_EQ(GameData::Instance().Bomb().Value(), 1) << "nothing charged";
  EXPECT_EQ(icon.count(), 0u);
}

TEST_F(Booster, AKeyLetterIsNeverRemovedEvenWhenItRepeats) {
  Start(4, Tuts::AllDone, [](GameData& gd) { gd.Bomb().SetValue(20); });  // stone + ten decoys
  Ready();
  // Five presses at two decoys each clear all ten, and 20 bombs keep payment from ending the run
  // early.
  for (int i = 0; i < 5; ++i) {
    gm->HandleUseBomb();
    h->Seconds(0.6);
  }
  EXPECT_EQ(Removed(gm), 10);
  for (auto* t : gm->pickLetterBoxs) EXPECT_EQ(t->bombAcitve, !t->mainKey) << t->Letter();
}

}  // namespace
}  // namespace Tavoro::GameplayTest
