/*
 * Checks how a level turns into a board: tile grid, answer row, starting hints, tile order, story
 * templates, the level played instead of a broken one, and when the board accepts play. Cases call
 * Start, which loads the gameplay scene on the fixture's levels, and then read the manager's
 * fields directly. Those that need a live board also report the entry animation, through Ready or
 * Report. Another Start replaces harness and manager, so tiles, slots and nodes have to be fetched
 * again after it.
 */
#include <algorithm>
#include <cmath>

#include "tests/gameplay/BoardFixture.h"

namespace Tavoro::GameplayTest {
namespace {

using BoardBuild = BoardTest;

// Tiles are indexed row by row: 0 to 3 form the upper row and 4 to 6 the lower one. Each row is
// centred by itself, so tile 5, the middle of three, sits exactly at the anchor's x.
TEST_F(BoardBuild, SevenLettersMakeARowOfFourAndACentredRowOfThree) {
  Start(3);
  ASSERT_EQ(gm->pickLetterBoxs.size(), 7u);
  auto pos = [&](size_t i) { return Tile(i)->transform().localPosition(); };
  const float step = gm->sizePickLetterBox + gm->SpacingXY.x;
  // Anchor and tiles share a parent, so their local positions can be compared without conversion.
  const Vec3 anchor = gm->pickLetterParent->transform().localPosition();
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(pos(i).x - pos(i - 1).x, step, 1e-3);
  EXPECT_NEAR((pos(0).x + pos(3).x) / 2, anchor.x, 1e-3) << "first row centred";
  EXPECT_NEAR((pos(4).x + pos(6).x) / 2, anchor.x, 1e-3) << "last row centred on its own";
  EXPECT_NEAR(pos(5).x, anchor.x, 1e-3);
  EXPECT_NEAR(pos(0).y - pos(4).y, gm->sizePickLetterBox + gm->SpacingXY.y, 1e-3);
  EXPECT_NEAR((pos(0).y + pos(4).y) / 2, anchor.y, 1e-3) << "the grid is centred on the anchor";
  // Tiles are siblings of their anchor, not its children.
  EXPECT_EQ(Tile(0)->gameObject()->parent(), gm->pickLetterParent->parent());
  EXPECT_EQ(Slot(0)->gameObject()->parent(), gm->letterBoxParent->parent());
}

TEST_F(BoardBuild, FifteenLettersMakeThreeFullRowsAndSixteenMakeNone) {
  Start(4);
  ASSERT_EQ(gm->pickLetterBoxs.size(), 15u);
  std::vector<float> rows;
  // Rounding keeps tiny float differences from counting as separate rows; after sorting, unique
  // leaves one entry for each distinct height.
  for (auto* t : gm->pickLetterBoxs) rows.push_back(std::round(t->transform().localPosition().y));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  EXPECT_EQ(rows.size(), 3u);

  // More than 15 tiles make no grid at all; such a level is not played (the next one is).
  const auto none = GameplayManager::CalculatorRowColPickLetterBox(16);
  EXPECT_EQ(none.Row + none.Col + none.NumberElementAtLastRow, 0);
  EXPECT_TRUE(h->Logged("Number Letter Over Limmit. Keep Number Letter Small Than 15"));
  // Start stores 5 as the current level of a fresh profile, which makes it the frontier, so the
  // search goes forward to 6 and not back to 4.
  Start(5);
  EXPECT_TRUE(h->Logged("Lvls/Level5 cannot be played: it has 16 tiles, more than 15"));
  EXPECT_EQ(gm->currentLevel, 6);
}

TEST_F(BoardBuild, RowHasOneSlotPerKeyLetterAndTilesKnowTheKeyLetters) {
  Start(3);
  ASSERT_EQ(gm->answerLetterBoxes.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Slot(i)->IdBox(), i);
  EXPECT_GT(Slot(1)->transform().localPosition().x, Slot(0)->transform().localPosition().x);
  // For "ring" the tiles r, i, n and g are key letters, and a, b and c are decoys.
  for (auto* t : gm->pickLetterBoxs) EXPECT_EQ(t->mainKey, std::string("ring").find(t->Letter()) != std::string::npos) << t->Letter();
  EXPECT_TRUE(Slot(0)->CaretRunning());
  EXPECT_FALSE(Slot(1)->CaretRunning());
}

TEST_F(BoardBuild, HintedSlotsShowTheirLettersFromTheStart) {
  // Level 4 asks for two hints, so slots 0 and 1 show theirs and slot 2 does not. No letter has
  // been placed yet, which is why the caret still waits at slot 0.
  Start(4);
  EXPECT_TRUE(Slot(0)->showHint);
  EXPECT_TRUE(Slot(1)->showHint);
  EXPECT_FALSE(Slot(2)->showHint);
  EXPECT_EQ(Row(), "") << "a hint is not a placed letter";
  EXPECT_TRUE(Slot(0)->CaretRunning());
}

TEST_F(BoardBuild, TheLetterLessonKeepsTheStoredOrderEvenWhenTheScreenShuffles) {
  for (int round = 0; round < 3; ++round) {
    Start(1, Tuts::None);
    // Without this condition the order check below would prove nothing, as an unshuffled board
    // keeps the stored order anyway.
    ASSERT_TRUE(gm->shuffleLetterBeforeSpawn) << "the scene shuffles boards";
    std::vector<std::string> order;
    for (auto* t : gm->pickLetterBoxs) order.push_back(t->Letter());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "t", "x"}));
    EXPECT_EQ(GameData::Instance().Tutorials().tutorialPlay.key, "cat");
  }
}

TEST_F(BoardBuild, AfterTheLessonTheBoardIsShuffledByTheSeededGenerator) {
  // Builds level 4 from scratch for the given seed and returns its letters in tile order. Each
  // seed goes through it twice, so a source of randomness outside the seeded generator would show
  // up as two different orders.
  auto orderFor = [&](uint32_t seed) {
    Start(4, Tuts::AllDone, nullptr, seed);
    std::vector<std::string> order;
    for (auto* t : gm->pickLetterBoxs) order.push_back(t->Letter());
    return order;
  };
  auto expected = TestLevels()[3].letters;
  std::sort(expected.begin(), expected.end());
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const auto order = orderFor(seed);
    EXPECT_EQ(orderFor(seed), order) << "seed " << seed << " gives the same board every time";
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << "seed " << seed << ": the same tiles, only moved";
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u) << "other seeds give other boards";
  // A set holds an order at most once, so the count is 0 or 1, and this fails when the stored
  // order is the single one that came up.
  EXPECT_NE(orders.count(TestLevels()[3].letters), orders.size()) << "the boards are shuffled";
}

TEST_F(BoardBuild, BothStoryTemplatesArePlacedUnderTheCamera) {
  Start(3);
  // Level 3 names no story, so this is the scene's own number of camera children. Level 7 names
  // both a story and a background story, which adds two, and the loop starts at the first added
  // child.
  const int plain = h->Find("Camera")->childCount();
  Start(7);
  GameObject* camera = h->Find("Camera");
  ASSERT_EQ(camera->childCount(), plain + 2);
  for (int i = plain; i < camera->childCount(); ++i) {
    const Vec3 p = camera->GetChild(i)->transform().localPosition();
    EXPECT_FLOAT_EQ(p.y, -9.7f);
    EXPECT_FLOAT_EQ(p.z, 11);
  }
}

TEST_F(BoardBuild, TheBackgroundStoryIsAnnouncedWhenTheScreenStarts) {
  h = nullptr;
  Recorder<AnimStoryMessage>* rec = nullptr;
  std::unique_ptr<Recorder<AnimStoryMessage>> keep;
  // Start runs this callback after creating the harness and before loading the scene. The recorder
  // has to subscribe here, since one made after Start would miss a message published during
  // loading.
  Start(7, Tuts::AllDone, [&](GameData&) {
    keep = std::make_unique<Recorder<AnimStoryMessage>>();
    rec = keep.get();
  });
  ASSERT_EQ(rec->count(), 1u);
  EXPECT_TRUE(rec->got[0].hasAnim);
  EXPECT_EQ(rec->got[0].nameAnim, "AnimMiniStoryWithSkin_Hero-idle-casual");
  EXPECT_EQ(rec->got[0].chapterID, 0);
  EXPECT_FALSE(rec->got[0].cbCompleteAnim);
}

// The level asked for, the highest level reached before that, the level that must end up on the
// board, and a log line that must appear.
struct FallbackCase {
  int requested, highest, played;
  const char* logged;
};

// Earlier levels first; at the frontier later ones first, since the earlier ones are solved and
// their Next would lead straight back to the broken level.
TEST_F(BoardBuild, BadLevelsFallBackToTheNearestPlayableLevel) {
  // Asking for 10 with 11 reached steps back over 9, which has no file, to 8. Asking for 9 when 9
  // is the highest steps forward over 10, which has no key word, to 11.
  const FallbackCase cases[] = {
      {9, 11, 8, "Lvls/Level9 cannot be played: the file is missing"},
      {10, 11, 8, "Lvls/Level10 cannot be played: it has no key word"},
      {9, 9, 11, "Lvls/Level10 cannot be played: it has no key word"},
      {10, 10, 11, "Lvls/Level10 cannot be played: it has no key word"},
      {0, 1, 1, "Level 0 is below the first level; playing level 1"},
  };
  for (const auto& c : cases) {
    Start(c.requested, Tuts::AllDone, [&](GameData& gd) {
      // The order matters: the higher value goes in first so that it is remembered as reached, and
      // the second call then leaves the requested level as the current one.
      gd.CurrentLevelPlay().SetValue(c.highest);
      gd.CurrentLevelPlay().SetValue(c.requested);
    });
    EXPECT_EQ(gm->currentLevel, c.played) << "requested " << c.requested << ", highest " << c.highest;
    EXPECT_TRUE(h->Logged(c.logged)) << c.logged;
    EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), c.played);
    EXPECT_FALSE(gm->answerLetterBoxes.empty());
  }
}

TEST_F(BoardBuild, PastTheLastLevelEveryLevelIsSolved) {
  Start(12);
  // The test table ends at level 11, so 12 has no board. The recorder is created after Start, so
  // the one message it counts arrives once the entry animation has been reported.
  Recorder<GameCompleteMessage> done;
  Ready();
  EXPECT_EQ(done.count(), 1u);
  EXPECT_TRUE(gm->answerLetterBoxes.empty());
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 12) << "the player goes on there when more levels ship";
  // The streamed part is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
}

TEST_F(BoardBuild, ShuffleIsIgnoredWhileTilesFlyAndDuringALesson) {
  Start(3);
  Ready();
  std::vector<Vec3> before;
  for (auto* t : gm->pickLetterBoxs) before.push_back(t->transform().position());
  gm->ShufflePositionPickLetter();
  EXPECT_TRUE(gm->isAnimating);
  h->Seconds(0.3);
  std::vector<Vec3> mid;
  for (auto* t : gm->pickLetterBoxs) mid.push_back(t->transform().position());
  gm->ShufflePositionPickLetter();
  // No frame runs between the second call and this check, so a difference could come just from
  // that call moving the tiles itself.
  for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(Tile(i)->transform().position().x, mid[i].x, 1e-3) << "a second shuffle mid-flight";
  h->Seconds(1.0);
  EXPECT_FALSE(gm->isAnimating);
  // The tiles took each other's places.
  for (const auto& p : before) {
    bool taken = false;
    // Looks for some tile within half a unit of each old place, whichever tile it is, because the
    // shuffle decides who goes where.
    for (auto* t : gm->pickLetterBoxs) taken = taken || (std::abs(t->transform().position().x - p.x) < 0.5f && std::abs(t->transform().position().y - p.y) < 0.5f);
    EXPECT_TRUE(taken);
  }

  Start(1, Tuts::None);
  Ready();
  ASSERT_TRUE(GameData::Instance().Tutorials().isPlayingTut());
  const Vec3 first = Tile(0)->transform().position();
  gm->ShufflePositionPickLetter();
  EXPECT_FALSE(gm->isAnimating);
  h->Frames(5);
  EXPECT_NEAR(Tile(0)->transform().position().x, first.x, 1e-3);
}

TEST_F(BoardBuild, TheBoardWaitsForTheEntryAnimation) {
  Start(3);
  EXPECT_FALSE(gm->BoardReady());
  // Reports a part other than the board itself, which is enough here because Start marks all three
  // lessons as done.
  Report("In", TypeCompleteGamplayUIAnim::HintBtn);
  h->Frames(2);
  EXPECT_TRUE(gm->BoardReady()) << "with every lesson done any part's report will do";
}

TEST_F(BoardBuild, DuringTheLetterLessonOnlyTheBoardPartCounts) {
  // With the bomb lesson marked done, the letter lesson is what holds the board back: the hint
  // button's report leaves it waiting, and the board part's own report releases it.
  Start(1, Tuts::None, [](GameData& gd) { gd.Tutorials().tutorialUseBomb.Complete = true; });
  Report("In", TypeCompleteGamplayUIAnim::HintBtn);
  h->Frames(2);
  EXPECT_FALSE(gm->BoardReady());
  Report("In", TypeCompleteGamplayUIAnim::GamePlay);
  h->Frames(2);
  EXPECT_TRUE(gm->BoardReady());
}

}  // namespace
}  // namespace Tavoro::GameplayTest
