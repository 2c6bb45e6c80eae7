/*
 * Tests the prize wheel, from the chances in its table to the reward it pays. OpenWheel publishes
 * the message that shows the wheel, with or without a free turn, and the tests then press its
 * buttons or step time until the turn is over. A turn settles on an angle, the angle names one of
 * six segments of 60 degrees, and about a second later that segment is published as a reward,
 * which Paid records. Tests that need certain chances or amounts write their own
 * SpinRewardData.json and start the fixture on it, because the table has to be in place before the
 * wheel is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiComponents.h"
#include "popups/ReceiveItemPopup.h"
#include "popups/ShopPopup.h"
#include "popups/SpinPopup.h"
#include "tests/popups/RewardsTestSupport.h"

namespace Tavoro {
namespace {

using namespace RewardsTest;

// The wheel as the host makes it on the first SpinMessage.
SpinPopup* OpenWheel(bool spin = false) {
  // With true the message also starts a free turn at once. The wheel is fetched straight after
  // Publish, since the host makes it during delivery, and later calls show the same wheel again.
  MessageBus::Default().Publish(SpinMessage{spin});
  auto* host = UiManagerMultiScene::singleton();
  if (!host || !host->spinPopupNode()) return nullptr;
  return host->spinPopupNode()->GetComponent<SpinPopup>();
}

// Steps until the wheel is idle again (the payment second included).
void RunTurnOut(Test::Harness& h, SpinPopup* wheel) {
  // Gives up after 20 seconds without failing, so the caller has to check what the turn left
  // behind.
  for (int i = 0; i < 60 * 20 && wheel->isSpinning; ++i) h.Frames(1);
}

TEST(SpinPopup, TheHostMakesTheWheelOnTheFirstMessageAndItShowsTheShippedTable) {
  Fixture f;
  SpinPopup* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(wheel->gameObject()->activeSelf());
  EXPECT_FALSE(wheel->isSpinning) << "opened without a turn";
  EXPECT_TRUE(wheel->btnClickCoin->activeSelf());
  EXPECT_TRUE(wheel->btnClickAds->activeSelf());
  EXPECT_FALSE(wheel->btnClickToStop->activeSelf());
  auto table = GameData::Instance().SpinRewardData();
  ASSERT_EQ(wheel->number.size(), 6u);
  // The labels must match the table segment by segment, in the same order, or the wheel would show
  // one prize and pay another.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(wheel->number[i]->text, std::to_string(table->spinReward[i].amount));
  f.h->Frames(2);
  EXPECT_TRUE(wheel->gameObject()->activeSelf()) << "the start step must not hide a wheel a message opened";
  EXPECT_TRUE(f.h->Errors().empty()) << f.h->Errors().front();
}

TEST(SpinPopup, TheDrawFollowsTheCumulativeChancesAndKeepsAwayFromTheEdges) {
  ::Tavoro::Test::AssetTree assets;
  assets.Write("SpinRewardData.json", SpinTable({{30, 10, 0}, {25, 20, 0}, {20, 30, 0}, {10, 40, 0}, {10, 50, 0}, {5, 60, 0}}));
  Fixture f(assets.path());
  SpinPopup* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  // Each row holds the first draw, the last draw and the segment they belong to. The chances 30,
  // 25, 20, 10, 10, 5 add up to 30, 55, 75, 85, 95, 100, and a draw takes the first segment whose
  // sum is above it: 29 gives segment 0, and 30 gives segment 1.
  const int bands[][3] = {{0, 29, 0}, {30, 54, 1}, {55, 74, 2}, {75, 84, 3}, {85, 94, 4}, {95, 99, 5}};
  for (const auto& b : bands)
    for (int r = b[0]; r <= b[1]; ++r) {
      // The second argument is the place within the segment. Its values 0 and 55 become 2 and 57
      // degrees past the segment's start, so a draw of 54 stops between 62 and 117 degrees and
      // never on the line between two prizes.
      const int low = wheel->StopAngleFor(r, 0), high = wheel->StopAngleFor(r, 55);
      EXPECT_EQ(low, 60 * b[2] + 2) << "r " << r;
      EXPECT_EQ(high, 60 * b[2] + 57) << "r " << r;
      EXPECT_EQ(SpinPopup::SegmentAt(static_cast<float>(low)), b[2]);
      EXPECT_EQ(SpinPopup::SegmentAt(static_cast<float>(high)), b[2]);
    }
  // The array has one slot more than there are segments, and that last slot stays 0.
  const std::array<int, 7> cumulative{30, 55, 75, 85, 95, 100, 0};
  EXPECT_EQ(wheel->CumulativePercent(), cumulative);
  // -30 degrees is the same position as 330, and 330 / 60 = 5.5 gives segment 5.
  EXPECT_EQ(SpinPopup::SegmentAt(-30), 5) << "a wheel turned backwards still names a segment";
  // 2160 is six whole turns, which leaves 61 degrees, just inside segment 1.
  EXPECT_EQ(SpinPopup::SegmentAt(2160 + 61), 1);
}

TEST(SpinPopup, ChancesSummingBelowAHundredGiveAngleZeroBeyondTheLastSlotAndAreLoggedOnce) {
  ::Tavoro::Test::AssetTree assets;
  assets.Write("SpinRewardData.json", SpinTable({{10, 10, 0}, {10, 20, 0}, {10, 30, 0}, {10, 40, 0}, {10, 50, 0}, {10, 60, 0}}));
  Fixture f(assets.path());
  SpinPopup* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  // Six chances of 10 add up to 60. Draw 59 is the last one that belongs to a segment, the sixth,
  // which starts at 300 degrees: 300 + 2 + 10 = 312.
  EXPECT_EQ(wheel->StopAngleFor(59, 10), 5 * 60 + 12);
  // From 60 on no segment takes the draw, and the result is a plain 0 without the place or the
  // margin added.
  EXPECT_EQ(wheel->StopAngleFor(60, 10), 0);
  EXPECT_EQ(wheel->StopAngleFor(99, 10), 0);
  // Opening the same wheel again must not report its table a second time.
  OpenWheel();
  EXPECT_EQ(f.h->LogCount("expected 6 summing to 100"), 1);
}

TEST(SpinPopup, ACoinTurnNeedsExactlySixtyCoinsAndFewerOpenTheShop) {
  // Each amount gets a new fixture, so the shop made in the pass with 59 coins cannot be found in
  // the pass with 60.
  for (int coins : {59, 60}) {
    Fixture f;
    GameData::Instance().Coin().SetValue(coins);
    GameData::Instance().CurrentLevelPlay().SetValue(4);
    SpinPopup* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->ClicKCoin();
    auto* shop = UiManagerMultiScene::singleton()->shopPopupNode();
    // The press is counted in both cases, before it is known whether the coins are enough.
    EXPECT_EQ(f.analytics->Count("spin_btt_coin_level_4"), 1u);
    if (coins == 59) {
      EXPECT_FALSE(wheel->isSpinning);
      EXPECT_EQ(GameData::Instance().Coin().Value(), 59) << "no charge";
      ASSERT_NE(shop, nullptr) << "too few coins open the shop";
      EXPECT_TRUE(shop->activeSelf());
      EXPECT_GT(shop->GetSiblingIndex(), wheel->gameObject()->GetSiblingIndex()) << "the shop opens above the wheel";
    } else {
      EXPECT_TRUE(wheel->isSpinning);
      // The price is taken when the turn starts, not when it pays: 60 - 60 = 0 while the wheel is
      // still turning.
      EXPECT_EQ(GameData::Instance().Coin().Value(), 0);
      EXPECT_EQ(shop, nullptr);
      EXPECT_FALSE(wheel->btnClickCoin->activeSelf());
      // A press while the wheel turns is counted and ignored.
      wheel->ClicKCoin();
      EXPECT_EQ(f.analytics->Count("spin_btt_coin_level_4"), 2u);
      EXPECT_EQ(GameData::Instance().Coin().Value(), 0);
    }
  }
}

TEST(SpinPopup, ASecondFreeTurnWhileTurningOnlyRingsAgain) {
  // The same seed with and without the second message must end on the same angle.
  float angles[2] = {-1, -1};
  // Both passes start from a new fixture, so the random draw is the same. If the second message
  // drew again or restarted the turn, the final angles would differ.
  for (int withSecond = 0; withSecond < 2; ++withSecond) {
    Fixture f;
    Paid paid;
    SpinPopup* wheel = OpenWheel(true);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->isSpinning);
    EXPECT_EQ(Playing("spin_sound"), 1);
    f.h->Seconds(0.5);
    if (withSecond) {
      MessageBus::Default().Publish(SpinMessage{true});
      // The second sound plays alongside the first, so two sources are playing the clip at once.
      EXPECT_EQ(Playing("spin_sound"), 2) << "the sound plays once more";
      EXPECT_FALSE(wheel->btnClickCoin->activeSelf()) << "no button comes back during the turn";
      EXPECT_FALSE(wheel->btnClickAds->activeSelf());
    }
    RunTurnOut(*f.h, wheel);
    angles[withSecond] = wheel->WheelAngle();
    // A second message that queued another turn would show up here as a second payment.
    EXPECT_EQ(paid.got.size(), 1u) << "one turn, one payment";
  }
  EXPECT_FLOAT_EQ(angles[0], angles[1]);
}

TEST(SpinPopup, ANaturalEndPaysTheDrawnSegmentASecondLaterWithAutoClose) {
  Fixture f;
  Paid paid;
  GameData::Instance().Vibrate().SetValue(true);
  SpinPopup* wheel = OpenWheel(true);
  ASSERT_NE(wheel, nullptr);
  wheel->ClickClose();
  EXPECT_TRUE(wheel->gameObject()->activeSelf()) << "close is ignored while turning";
  // Just past the end of the turning, but inside the second that passes before the payment. The
  // final angle can be read here while nothing has been paid yet.
  f.h->Seconds(wheel->duration1 + 0.05);
  EXPECT_TRUE(wheel->isSpinning) << "settling";
  EXPECT_TRUE(paid.got.empty());
  EXPECT_EQ(Playing("key_word_sound"), 1);
  const float theta = wheel->WheelAngle();
  const int segment = SpinPopup::SegmentAt(theta);
  // The angle within the segment. Stops lie from 2 to 57 degrees, so the pointer stays clear of
  // both edges.
  const float inSegment = theta - 60 * segment;
  EXPECT_GE(inSegment, 2);
  EXPECT_LT(inSegment, 58);
  // Together with the wait above this is 1.05 seconds after the turning ended, just past the
  // payment.
  f.h->Seconds(1.0);
  EXPECT_FALSE(wheel->isSpinning);
  ASSERT_EQ(paid.got.size(), 1u);
  // The expected reward is looked up from the angle the wheel shows, which ties the payment to
  // what the player sees.
  const auto& s = wheel->Table()->spinReward[segment];
  EXPECT_EQ(paid.got[0].number, s.amount);
  EXPECT_EQ(paid.got[0].TypeReceiveItem, s.itemType);
  EXPECT_TRUE(paid.got[0].AutoClose);
  EXPECT_FALSE(paid.got[0].activeBtnAds);
  EXPECT_TRUE(f.h->Logged("Reward "));
  EXPECT_TRUE(f.h->Logged("Vibrate"));
  EXPECT_TRUE(wheel->btnClickCoin->activeSelf());
  EXPECT_TRUE(wheel->btnClickAds->activeSelf());
  // The next turn starts from where this one rests and still turns in full.
  const float before = wheel->spinTrans->transform().localEulerAngles().z;
  MessageBus::Default().Publish(SpinMessage{true});
  f.h->Seconds(wheel->duration1 * 0.5);
  // The old angle is first brought into one turn, so a rest at 2300 would count as 140. Halfway
  // through its time the new turn must be more than two full rounds beyond that, however far round
  // the wheel was resting.
  EXPECT_GT(wheel->spinTrans->transform().localEulerAngles().z - std::fmod(before, 360.0f), 720);
}

TEST(SpinPopup, StopShowsOnlyInTheMiddleThirdAndPaysTheSegmentUnderThePointerEvenWhenClosed) {
  Fixture f;
  Paid paid;
  SpinPopup* wheel = OpenWheel(true);
  ASSERT_NE(wheel, nullptr);
  const double third = wheel->duration1 / 3.0;
  // A tenth of a second before the first third ends, when the stop button must still be hidden.
  f.h->Seconds(third - 0.1);
  EXPECT_FALSE(wheel->btnClickToStop->activeSelf());
  // Limits the wait for the button to 60 frames, so a button that never shows fails the check
  // below and does not hang the test.
  int frames = 0;
  while (!wheel->btnClickToStop->activeSelf() && frames++ < 60) f.h->Frames(1);
  ASSERT_TRUE(wheel->btnClickToStop->activeSelf());
  wheel->ClicKTapToStop();
  // The angle is read right after the stop, and the payment further down is compared with the
  // segment at this angle, not with the one first drawn.
  const float theta = wheel->WheelAngle();
  EXPECT_FALSE(wheel->isSpinning);
  EXPECT_FALSE(wheel->btnClickToStop->activeSelf());
  EXPECT_EQ(Playing("spin_sound"), 0);
  EXPECT_EQ(Playing("key_word_sound"), 1);
  wheel->ClickClose();  // allowed once stopped; the payment still comes
  f.h->Seconds(0.5);
  EXPECT_FLOAT_EQ(wheel->WheelAngle(), theta) << "a stopped wheel stays where it stopped";
  EXPECT_TRUE(paid.got.empty());
  // With the half second before, this makes 1.1 seconds since the stop, just past the payment. The
  // payment arrives although the wheel was closed in the meantime.
  f.h->Seconds(0.6);
  ASSERT_EQ(paid.got.size(), 1u);
  EXPECT_EQ(paid.got[0].number, wheel->Table()->spinReward[SpinPopup::SegmentAt(theta)].amount);
  EXPECT_FALSE(wheel->gameObject()->activeSelf());
  // A stray stop on an idle wheel pays nothing more.
  wheel->ClicKTapToStop();
  f.h->Seconds(1.5);
  EXPECT_EQ(paid.got.size(), 1u);
}

TEST(SpinPopup, IconsByAmountAndTheAmountLabelWithoutSign) {
  ::Tavoro::Test::AssetTree assets;
  // The amounts sit on both sides of the icon limits: coins up to 50 use the first icon, 51 to 149
  // the second, and from 150 on the third. All the chance lies on the fifth segment, so the
  // outcome of a turn is known.
  assets.Write("SpinRewardData.json", SpinTable({{0, 50, 0}, {0, 51, 0}, {0, 149, 0}, {0, 150, 0}, {100, 250, 0}, {0, 2, 1}}));
  Fixture f(assets.path());
  SpinPopup* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->icon[0]->sprite, wheel->iconCoin);
  EXPECT_EQ(wheel->icon[1]->sprite, wheel->iconCoin1);
  EXPECT_EQ(wheel->icon[2]->sprite, wheel->iconCoin1);
  EXPECT_EQ(wheel->icon[3]->sprite, wheel->iconCoin2);
  EXPECT_EQ(wheel->icon[5]->sprite, wheel->iconBomb);
  // The table holds no hint, so its icon is asked for directly.
  EXPECT_EQ(wheel->GetSpriteBy(ItemType::HINT, 1), wheel->iconHint);
  EXPECT_NE(wheel->iconCoin, wheel->iconCoin1);
  EXPECT_NE(wheel->iconCoin1, wheel->iconCoin2);
  EXPECT_EQ(wheel->number[4]->text, "250");
  // Every draw lands on the 250 segment; the received-item popup shows it with its sign.
  const int coins = GameData::Instance().Coin().Value();
  wheel->ClicKCoin();
  RunTurnOut(*f.h, wheel);
  auto* received = UiManagerMultiScene::singleton()->receiveItemPopupNode();
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->GetComponent<ReceiveItemPopup>()->numberTxt->text, "+250");
  f.h->Seconds(2.5);
  // The turn costs 60 when it starts, and the 250 arrive once the reward popup has closed, hence
  // the wait before this check.
  EXPECT_EQ(GameData::Instance().Coin().Value(), coins - 60 + 250);
}

TEST(SpinPopup, BadTablesAreLoggedAndClampedAndShortTablesPayOnlyTheirSegments) {
  ::Tavoro::Test::AssetTree assets;
  // The chances do add up to 100, but there are five segments instead of six, which is enough for
  // the table to be reported. The first two amounts lie outside the allowed range.
  assets.Write("SpinRewardData.json", SpinTable({{20, -5, 0}, {20, 500000000, 0}, {20, 30, 0}, {20, 40, 1}, {20, 50, 0}}));
  Fixture f(assets.path());
  Paid paid;
  SpinPopup* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(f.h->LogCount("expected 6 summing to 100"), 1);
  EXPECT_EQ(wheel->number[0]->text, "0");
  // An amount that is too large is lowered to kMaxAmount, as the negative one above is raised to
  // 0. Each of the two corrections logs one line, which gives the count of 2 below.
  EXPECT_EQ(wheel->number[1]->text, std::to_string(SpinPopup::kMaxAmount));
  EXPECT_EQ(f.h->LogCount("SpinPopup: segment"), 2);
  EXPECT_FALSE(wheel->number[5]->gameObject()->activeSelf()) << "a segment the table lacks shows nothing";
  EXPECT_FALSE(wheel->icon[5]->gameObject()->activeSelf());
  // A wheel resting on the missing segment pays nothing (and says so).
  wheel->ramdomAngleToRotate = false;
  // Six whole turns of 360 plus 330 degrees. 330 / 60 = 5.5 lands in the middle of segment 5, the
  // one the table lacks.
  wheel->z1 = 2160 + 330;
  MessageBus::Default().Publish(SpinMessage{true});
  RunTurnOut(*f.h, wheel);
  EXPECT_EQ(SpinPopup::SegmentAt(wheel->WheelAngle()), 5);
  EXPECT_TRUE(paid.got.empty());
  EXPECT_TRUE(f.h->Logged("which the spin table does not have"));
  OpenWheel();
  EXPECT_EQ(f.h->LogCount("SpinPopup: segment"), 2) << "logged once per table";
}

TEST(SpinPopup, AVideoTurnStartsOnlyForAWatchedVideo) {
  // The mode is set before the fixture of each pass, so all four begin with a newly loaded ads
  // service.
  for (auto mode : {DesktopAdsBehaviour::Watched, DesktopAdsBehaviour::Skipped, DesktopAdsBehaviour::NotReady, DesktopAdsBehaviour::Fail}) {
    AdsMode ads(mode);
    Fixture f;
    WaitForVideo(*f.h);
    SpinPopup* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->ClickWatchAds();
    // The press is counted in each mode, even when there is no video to show.
    EXPECT_EQ(f.analytics->Count("spin_btt_video_level_1"), 1u);
    bool turned = false;
    // A watched video ends the loop as soon as the turn begins. The other modes run the full eight
    // seconds, long enough to notice a turn that should not start.
    for (int i = 0; i < 60 * 8 && !turned; ++i) {
      f.h->Frames(1);
      turned = wheel->isSpinning;
    }
    EXPECT_EQ(turned, mode == DesktopAdsBehaviour::Watched) << DesktopAdsBehaviourName(mode);
  }
}

}  // namespace
}  // namespace Tavoro
