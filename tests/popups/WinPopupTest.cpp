/*
 * Checks the win popup in a small popup scene by setting the stored profile values, publishing
 * WinMessage and reading the popup's public fields. The rage bar, the level and the medal live in
 * the global GameData, while rewards and level switches leave as messages that Catch records, so a
 * Catch has to exist before the step that publishes. Order matters for the bar too: points go in
 * before the win message.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiComponents.h"
#include "popups/WinPopup.h"
#include "tests/popups/PopupsTestSupport.h"

namespace Tavoro {
namespace {

using PopupsTest::Catch;
using PopupsTest::Fixture;

WinPopup* Win(Fixture& f) { return f.Find("Canvas/WinPopup")->GetComponent<WinPopup>(); }

// Replaces both the points and the step index in one SetValue. The popup reacts inside that call,
// as the roll-over check below reads the bar with no frame in between.
void SetRage(int points, int index) {
  GameData::Instance().RagePoint()->CurrentRagePointConfig().SetValue(RagePointConfig{points, index});
}

TEST(WinPopupRage, AWinWithoutNewPointsShowsTheBarStillAndNeverOpensTheChest) {
  // With false the fixture leaves loading the scene to the test, so the stored points are in place
  // before the popup first reads them.
  Fixture f(::Tavoro::Test::Harness::DefaultAssets(), false);
  SetRage(50, 0);  // 50 of 100, already there when the screen starts
  f.h->Load("PopupsTest");
  f.h->Frames(2);
  Catch<RecievedItemMessage> paid;
  auto* win = Win(f);
  MessageBus::Default().Publish(WinMessage{});
  f.h->Frames(2);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  EXPECT_NEAR(win->rangeSlider->value(), 0.5f, 1e-4);
  f.h->Seconds(4);
  EXPECT_NEAR(win->rangeSlider->value(), 0.5f, 1e-4) << "no motion";
  EXPECT_FALSE(win->hasAnimOpenChest);
  EXPECT_TRUE(paid.got.empty());
}

TEST(WinPopupRage, ReachingExactlyTheThresholdJumpsToZeroFillsUpAndOpensTheChestThatPaysAndBlocksNext) {
  Fixture f(::Tavoro::Test::Harness::DefaultAssets(), false);
  GameData::Instance().CurrentLevelPlay().SetValue(12);
  SetRage(90, 0);
  f.h->Load("PopupsTest");
  f.h->Frames(2);
  auto* win = Win(f);
  EXPECT_NEAR(win->rangeSlider->value(), 0.9f, 1e-4);
  // The level-complete sequence adds the win's points before WinMessage.
  SetRage(90 + RagePointData::kRagePointsPerWin, 0);
  EXPECT_NEAR(win->rangeSlider->value(), 0.0f, 1e-4) << "the bar first shows the remainder of the rolled-over step";
  // 0 was just stored as the index and 1 is read back: the roll-over to the next step happens
  // while the value is being set.
  EXPECT_EQ(GameData::Instance().RagePoint()->CurrentRagePointConfig().Value().indexRagePoint, 1);

  Catch<RecievedItemMessage> paid;
  Catch<SwitchToNextLevelMessage> next;
  MessageBus::Default().Publish(WinMessage{});
  // The fill takes about two seconds. This stops near the middle and the 1.1 s further down goes
  // past the end, where the chest starts.
  f.h->Seconds(1.0);
  const float mid = win->rangeSlider->value();
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.6f) << "eased in: slow start";
  win->ClickNext();
  EXPECT_TRUE(next.got.empty()) << "a tap while the bar fills toward the chest would lose its reward";
  f.h->Seconds(1.1);
  EXPECT_NEAR(win->rangeSlider->value(), 1.0f, 1e-4);
  EXPECT_TRUE(win->hasAnimOpenChest);

  win->ClickNext();
  win->ClickWatchAds();
  EXPECT_TRUE(next.got.empty()) << "Next is ignored while the chest opens";
  EXPECT_EQ(f.analytics->Events().size(), 0u) << "and nothing is logged";
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 12);

  // Ends as soon as the chest is done; the limit of 600 frames turns a chest that hangs into a
  // failed assertion instead of an endless loop.
  for (int i = 0; i < 600 && win->hasAnimOpenChest; ++i) f.h->Frames(1);
  ASSERT_FALSE(win->hasAnimOpenChest);
  ASSERT_FALSE(paid.got.empty()) << "(the host publishes the first reward again for the popup it made)";
  const RagePoint& step = GameData::Instance().RagePoint()->currentRagePoint();
  EXPECT_EQ(paid.got[0].number, step.reward) << "the step in force after the roll-over pays";
  EXPECT_EQ(paid.got[0].TypeReceiveItem, step.itemType);
  EXPECT_TRUE(paid.got[0].AutoClose);
  EXPECT_FALSE(paid.got[0].activeBtnAds);

  win->ClickNext();
  ASSERT_EQ(next.got.size(), 1u);
  // The win was on level 12 and the tap moves the profile to 13, so the event name has to be built
  // from the level before it is raised.
  EXPECT_EQ(f.analytics->Count("p_win_btt_next_level_12"), 1u) << "the event carries the level just won";
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 13);
  win->ClickNext();
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 13) << "a second tap on the way out skips nothing";
}

TEST(WinPopupShow, ExactlyOneVideoOfferAndTheIdleMatchesTheEntrance) {
  Fixture f;
  auto* win = Win(f);
  ASSERT_EQ(win->nameStart.size(), 3u);
  ASSERT_GE(win->nameIdle.size(), win->nameStart.size());
  int spins = 0, coins = 0;
  std::set<int> entrances;
  // The offer and the entrance vary from win to win. If the three entrances are equally likely,
  // the chance that 40 rounds miss one is about 3 * (2/3)^40, far below one in a million.
  for (int round = 0; round < 40; ++round) {
    MessageBus::Default().Publish(WinMessage{});
    const bool spin = win->btnSpin->activeSelf();
    const bool ads = win->btnAds->activeSelf();
    EXPECT_NE(spin, ads) << "round " << round;
    // A bool adds 0 or 1, and one offer shows per round, so the two counts sum to 40 and coins >
    // spins means at most 19 spins.
    spins += spin;
    coins += ads;
    // One index serves both name lists: entrance i must be followed by idle i, which is why
    // nameIdle may not be shorter than nameStart.
    const int i = win->lastEntrance();
    entrances.insert(i);
    ASSERT_NE(win->skeletonView->skeleton(), nullptr) << "the cheering character's skeleton";
    EXPECT_EQ(win->skeletonView->CurrentAnimation(0), win->nameStart[i]);
    f.h->Seconds(6);
    EXPECT_EQ(win->skeletonView->CurrentAnimation(0), win->nameIdle[i]) << "round " << round;
  }
  EXPECT_GT(spins, 0);
  EXPECT_GT(coins, spins) << "the coin offer is the common one";
  EXPECT_EQ(entrances.size(), 3u);
}

struct MedalCase {
  int level;
  const char* picture;
};

TEST(WinPopupMedal, EachMedalLevelShowsItsPicture) {
  Fixture f;
  auto* win = Win(f);
  // Levels outside 1 to 5 take the nearest picture: 0 and -3 give medal1, 9 gives medal5.
  const MedalCase cases[] = {{0, "Image/popups/medal1"}, {1, "Image/popups/medal1"}, {2, "Image/popups/medal2"},
                             {5, "Image/popups/medal5"}, {9, "Image/popups/medal5"}, {-3, "Image/popups/medal1"}};
  for (const auto& c : cases) {
    GameData::Instance().MedalData()->CurrentMedal().SetValue(MedalJson{0, c.level});
    ASSERT_NE(win->medal->sprite, nullptr);
    EXPECT_EQ(win->medal->sprite->path, c.picture) << "medal level " << c.level;
  }
}

}  // namespace
}  // namespace Tavoro
