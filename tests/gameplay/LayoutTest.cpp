/*
 * Checks the arithmetic that lays out the answer row and the letter pool, and the random helpers
 * that shuffle and pick. Sizes, grids and positions are asked of GameplayManager directly, with no
 * scene loaded, and compared with fixed numbers. The random helpers take their generator from the
 * caller, so a fixed seed makes the results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gameplay/EnumerableExtension.h"
#include "gameplay/GameplayManager.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct RowCase {
  int letters, side, gap, width;
};

TEST(AnswerRowSize, FollowsTheTableForTheDefaultSettings) {
  // Up to three letters keep 300-wide boxes with a gap of 25, so the width grows: 3 * 300 + 2 * 25
  // = 950. From four on the width stays 550, the gap drops by 4 per letter and the box takes the
  // share left, rounded down: for five letters (550 - 4 * 17) / 5 = 96.4 gives 96.
  const RowCase table[] = {{1, 300, 25, 300}, {2, 300, 25, 625}, {3, 300, 25, 950}, {4, 121, 21, 550}, {5, 96, 17, 550}, {6, 80, 13, 550},
                           {8, 64, 5, 550},   {9, 60, 1, 550},   {10, 57, -3, 550}, {12, 55, -11, 550}, {15, 58, -23, 550}};
  GameplayManager gm;
  for (const auto& c : table) {
    // Starts at a value no row expects, so a call that left the out parameter unwritten would
    // fail.
    int width = -1;
    const auto size = gm.CalculateSizeAnserLetterBox(gm.FitSizeForLetterBox, c.letters, width);
    EXPECT_EQ(size.number, c.letters);
    EXPECT_EQ(size.width, c.side) << c.letters << " letters";
    EXPECT_EQ(size.spaceX, c.gap) << c.letters << " letters";
    EXPECT_EQ(width, c.width) << c.letters << " letters";
  }
}

TEST(AnswerRowSize, UsesTheScreensOwnSettings) {
  GameplayManager gm;
  gm.MaxSizeElementLetter = 230;
  int width = 0;
  EXPECT_EQ(gm.CalculateSizeAnserLetterBox(880, 3, width).width, 230);
  EXPECT_EQ(width, 3 * 230 + 50);
  // Four letters switch to the fitted size: (880 - 63) / 4 is 204 in integer division, below the
  // 230 set above.
  EXPECT_EQ(gm.CalculateSizeAnserLetterBox(880, 4, width).width, (880 - 21 * 3) / 4);
  EXPECT_EQ(width, 880);
}

struct GridCase {
  int letters, col, row, last;
};

TEST(PoolGrid, FollowsTheTable) {
  // The last number is the remainder of letters by columns, so 0 means a full last row: 7 letters
  // in 4 columns leave 3, 8 leave 0.
  const GridCase table[] = {{1, 1, 1, 0},  {3, 3, 1, 0},  {5, 5, 1, 0},  {6, 4, 2, 2},  {7, 4, 2, 3},  {8, 4, 2, 0}, {9, 5, 2, 4},
                            {10, 5, 2, 0}, {11, 4, 3, 3}, {12, 4, 3, 0}, {13, 5, 3, 3}, {14, 5, 3, 4}, {15, 5, 3, 0}, {0, 0, 0, 0}};
  for (const auto& c : table) {
    const auto g = GameplayManager::CalculatorRowColPickLetterBox(c.letters);
    EXPECT_EQ(g.Col, c.col) << c.letters << " letters";
    EXPECT_EQ(g.Row, c.row) << c.letters << " letters";
    EXPECT_EQ(g.NumberElementAtLastRow, c.last) << c.letters << " letters";
  }
}

TEST(PoolGrid, MoreThanFifteenLettersIsRefusedWithTheErrorLine) {
  ::Tavoro::Test::Harness h;
  const auto g = GameplayManager::CalculatorRowColPickLetterBox(16);
  EXPECT_EQ(g.Row, 0);
  EXPECT_EQ(g.Col, 0);
  EXPECT_EQ(g.NumberElementAtLastRow, 0);
  EXPECT_TRUE(h.Logged("Number Letter Over Limmit. Keep Number Letter Small Than 15"));
}

TEST(BoardPositions, CentreRowsAndStackThemDownwards) {
  EXPECT_FLOAT_EQ(GameplayManager::FirstPosX(10, 550, 121), 10 - 275 + 60.5f);
  // Two rows of 150 with a 20 gap around y = 100: the first row's centre sits 85 above.
  EXPECT_FLOAT_EQ(GameplayManager::FirstPosY(100, 2, 150, 20), 185);
  // Rows count from 1 and columns from 0: row 2 is one step of 150 + 20 down, column 3 is three
  // steps of 150 + 10 across.
  const auto p = GameplayManager::PositionBoxLetter(-200, 185, 3, 10, 20, 150, 2, 3);
  EXPECT_FLOAT_EQ(p.pos.x, -200 + 160 * 3);
  EXPECT_FLOAT_EQ(p.pos.y, 185 - 170);
  EXPECT_FLOAT_EQ(p.pos.z, 3);
  EXPECT_EQ(p.row, 2);
  EXPECT_EQ(p.col, 3);
  // Negative gaps overlap neighbours: a 10-letter row's slots are 57 wide but 54 apart.
  const auto a = GameplayManager::PositionBoxLetter(0, 0, 0, -3, 0, 57, 1, 0);
  const auto b = GameplayManager::PositionBoxLetter(0, 0, 0, -3, 0, 57, 1, 1);
  EXPECT_FLOAT_EQ(b.pos.x - a.pos.x, 54);
}

TEST(EnumerableExtensionTest, ShuffleIsAPermutationAndPickTakesDistinctElements) {
  std::mt19937 rng(7);
  const std::vector<int> source = {1, 2, 3, 4, 5, 6, 7, 8};
  bool moved = false;
  for (int round = 0; round < 20; ++round) {
    auto s = EnumerableExtension::Shuffle(source, rng);
    // Compared before the sort, which restores the source order. A single shuffle may return that
    // order by chance, so one change in twenty rounds is enough.
    moved = moved || s != source;
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, source);
  }
  EXPECT_TRUE(moved);
  auto two = EnumerableExtension::PickRandom(source, 2, rng);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0], two[1]);
  // Asking for more elements than the source holds returns what there is instead of failing.
  EXPECT_EQ(EnumerableExtension::PickRandom(std::vector<int>{4}, 2, rng), std::vector<int>{4});
  EXPECT_EQ(EnumerableExtension::PickRandom(std::vector<int>{9}, rng), 9);
  EXPECT_THROW(EnumerableExtension::PickRandom(std::vector<int>{}, rng), std::out_of_range);
}

TEST(EnumerableExtensionTest, TheSameSeedPicksTheSame) {
  const std::vector<int> source = {1, 2, 3, 4, 5, 6};
  std::mt19937 a(42), b(42);
  EXPECT_EQ(EnumerableExtension::PickRandom(source, 2, a), EnumerableExtension::PickRandom(source, 2, b));
}

}  // namespace
}  // namespace Tavoro
