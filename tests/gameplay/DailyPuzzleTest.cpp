/*
 * Builds boards for calendar dates and solves them, checking that a date maps to one fixed board,
 * that key words do not repeat within a year and that a solve pays once per date. The fixture owns
 * a harness that a test can restart on the default assets or on an altered tree, and the boards
 * come from the content of the harness started last. A rule checker goes over the boards of two
 * whole years, one of them a leap year. Missing or short content and an impossible date are
 * expected to give no board.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data/DailyPuzzleRecord.h"
#include "data/GameData.h"
#include "gameplay/DailyPuzzle.h"
#include "services/GameServices.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The daily puzzle on the shipped content.
class Daily : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  // The harness goes first. The empty service set then drops the pointer to clock, which is a
  // member of this fixture and dies with it.
  void TearDown() override {
    h.reset();
    InstallGameServices({});
  }
  // The old harness is destroyed before the new one is built. Without the reset, make_unique would
  // construct the second world while the first still lives, and only the assignment would end the
  // first.
  void Start(std::filesystem::path assets = ::Tavoro::Test::Harness::DefaultAssets()) {
    h.reset();
    h = std::make_unique<::Tavoro::Test::Harness>(assets);
    InstallGameServices({.clock = &clock});
  }
  LocalClock clock;
  std::unique_ptr<::Tavoro::Test::Harness> h;
};

std::string Letters(const DataWord& d) {
  std::string s;
  for (const auto& t : d.arrayLetters) s += t;
  return s;
}

// What the level generator promises of every board, checked on the board as the game plays it.
::testing::AssertionResult FollowsTheRules(const DataWord& d) {
  // PlayProblem() returns a text, and a non-empty one becomes the failure message as it stands.
  if (auto problem = d.PlayProblem(); !problem.empty()) return ::testing::AssertionFailure() << problem;
  const std::string key = d.GetMainKeyWord()->word;
  const std::string pool = Letters(d);
  if (pool.find(key) != std::string::npos) return ::testing::AssertionFailure() << pool << " reads the key " << key;
  std::set<char> usedByExtras;
  for (const auto& w : d.words) {
    if (w.word.size() != key.size()) return ::testing::AssertionFailure() << w.word << " is not of the key's length";
    // Each word spends letters from its own copy of the pool, so a letter needed twice must be
    // there twice: "require" takes two r and two e out of "jideehsruryq".
    std::string left = pool;
    for (char c : w.word) {
      const auto at = left.find(c);
      if (at == std::string::npos) return ::testing::AssertionFailure() << pool << " cannot spell " << w.word;
      left.erase(at, 1);
    }
    if (!w.MainKeyWord()) usedByExtras.insert(w.word.begin(), w.word.end());
  }
  // One letter that neither the key nor an extra word uses is enough. For "require" in
  // "jideehsruryq" the candidates are j, d, h, s and y, less those that the board's extra words
  // need.
  for (char c : pool)
    if (key.find(c) == std::string::npos && !usedByExtras.count(c)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << pool << " has no decoy the bomb can always clear";
}

TEST_F(Daily, ADateGivesTheSameBoardInEveryRunAndOnEveryMachine) {
  const auto first = DailyPuzzle::BoardFor({2026, 12, 25});
  ASSERT_TRUE(first);
  Start();  // a new world reads the content afresh
  const auto second = DailyPuzzle::BoardFor({2026, 12, 25});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetMainKeyWord()->word, first->GetMainKeyWord()->word);
  EXPECT_EQ(second->arrayLetters, first->arrayLetters);
  // Fatal on a mismatch, because the loop below indexes both lists by the first one's size.
  ASSERT_EQ(second->words.size(), first->words.size());
  for (size_t i = 0; i < first->words.size(); ++i) EXPECT_EQ(second->words[i].word, first->words[i].word);
  // Pinned: a change of the rules, the seeds or the random engine shows here, not on the
  // players' phones as a different puzzle for the same day.
  EXPECT_EQ(first->GetMainKeyWord()->word, "require");
  EXPECT_EQ(Letters(*first), "jideehsruryq");
  EXPECT_EQ(first->level, 0) << "no level of the game";
}

TEST_F(Daily, NeighbouringDatesAndYearsGiveDifferentBoards) {
  const auto a = DailyPuzzle::BoardFor({2027, 3, 10});
  const auto b = DailyPuzzle::BoardFor({2027, 3, 11});
  const auto c = DailyPuzzle::BoardFor({2028, 3, 10});
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a->GetMainKeyWord()->word, b->GetMainKeyWord()->word);
  // Only the letters are compared, so two years may share a key word on a date as long as the pool
  // or its order differs.
  EXPECT_NE(Letters(*a), Letters(*c)) << "the same day of another year";
}

TEST_F(Daily, NoKeyWordComesBackWithinAYearAndEveryBoardIsPlayable) {
  for (int year : {2027, 2028}) {
    const int days = year == 2028 ? 366 : 365;
    // Starts empty for each year, so a key from 2027 may return in 2028 but not twice in either.
    std::set<std::string> keys;
    for (int day = 1; day <= days; ++day) {
      const auto date = DailyCalendar::FromDayOfYear(year, day);
      const auto board = DailyPuzzle::BoardFor(date);
      ASSERT_TRUE(board) << date.Text();
      ASSERT_TRUE(FollowsTheRules(*board)) << date.Text();
      // insert().second is false when the word is already in the set, which marks a repeat.
      EXPECT_TRUE(keys.insert(board->GetMainKeyWord()->word).second)
          << board->GetMainKeyWord()->word << " again on " << date.Text();
    }
    EXPECT_EQ(static_cast<int>(keys.size()), days);
  }
}

TEST_F(Daily, ASolvePaysOncePerDateAndLeavesTheLevelProgressAlone) {
  auto& g = GameData::Instance();
  // Gives the level a known value, so the checks at the end can tell whether a daily solve moved
  // it.
  g.CurrentLevelPlay().SetValue(57);
  const int coins = g.Coin().Value();
  const int highest = g.HighestLevelPass();

  const auto first = DailyPuzzle::Solve({2027, 3, 10});
  EXPECT_TRUE(first.first);
  EXPECT_EQ(first.paid, DailyPuzzle::kReward);
  EXPECT_EQ(first.streak, 1);
  EXPECT_EQ(g.Coin().Value(), coins + DailyPuzzle::kReward);
  const auto again = DailyPuzzle::Solve({2027, 3, 10});
  EXPECT_FALSE(again.first);
  EXPECT_EQ(again.paid, 0);
  EXPECT_EQ(g.Coin().Value(), coins + DailyPuzzle::kReward) << "the same date never pays twice";
  const auto next = DailyPuzzle::Solve({2027, 3, 11});
  EXPECT_EQ(next.paid, DailyPuzzle::kReward);
  EXPECT_EQ(next.streak, 2);
  EXPECT_EQ(g.Store().GetInt("Coin"), coins + 2 * DailyPuzzle::kReward) << "written through";

  EXPECT_EQ(g.CurrentLevelPlay().Value(), 57);
  EXPECT_EQ(g.HighestLevelPass(), highest);
  EXPECT_EQ(g.Store().GetInt(GameData::kCurrentLevelPlay), 57);
  EXPECT_TRUE(DailyPuzzle::Record().IsSolved({2027, 3, 10}));
  // The last solve waits once for the home screen.
  const auto shown = DailyPuzzle::TakeResult();
  ASSERT_TRUE(shown);
  // Three solves went before, one of them a repeat, yet a single result is handed out: that of 11
  // March, the latest. The next take finds nothing.
  EXPECT_EQ(shown->date, (CalendarDate{2027, 3, 11}));
  EXPECT_FALSE(DailyPuzzle::TakeResult());
}

TEST_F(Daily, ACoinCountAtTheCapTakesNoMore) {
  auto& g = GameData::Instance();
  g.Coin().SetValue(GameData::kMaxCount - 10);
  // With room for just 10 coins, paid reports what was really added and not the full reward.
  EXPECT_EQ(DailyPuzzle::Solve({2027, 3, 10}).paid, 10);
  EXPECT_EQ(g.Coin().Value(), GameData::kMaxCount);
  DailyPuzzle::TakeResult();
}

TEST_F(Daily, MissingOrBrokenContentMeansNoDailyPuzzleAndOneLine) {
  ::Tavoro::Test::AssetTree missing;
  // The tree is changed before the world starts on it, because a new world is what reads the
  // content.
  missing.Remove("Daily/DailyKeys.txt");
  Start(missing.path());
  EXPECT_FALSE(DailyPuzzle::BoardFor({2027, 3, 10}));
  EXPECT_FALSE(DailyPuzzle::Play({2027, 3, 10}));
  EXPECT_TRUE(h->Logged("the daily content (Daily/DailyKeys and Daily/DailyWords) is missing"));

  ::Tavoro::Test::AssetTree shortPool;
  shortPool.Write("Daily/DailyKeys.txt", "# too few\napple\nbread\n");
  Start(shortPool.path());
  EXPECT_FALSE(DailyPuzzle::BoardFor({2027, 3, 10}));
  EXPECT_TRUE(h->Logged("fewer than the 366 days of a leap year"));

  // Back on the default content, so the empty result can only come from the date: 2027 is not a
  // leap year.
  Start();
  EXPECT_FALSE(DailyPuzzle::BoardFor({2027, 2, 29})) << "no such date";
}

}  // namespace
}  // namespace Tavoro
