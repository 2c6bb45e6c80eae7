/*
 * Checks the calendar arithmetic behind the daily puzzle and the record of solved days built on
 * it. The calendar tests call free functions on fixed dates and share no state; Today is the one
 * call that goes through a clock, and that clock is local to its test. The record tests run on a
 * fixture that gives each test a new in-memory store, so the order of the marks within a test
 * decides what its later lines expect. Several of them also look at the stored keys, which pins
 * the saved format along with the answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/DailyCalendar.h"
#include "data/DailyPuzzleRecord.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/time/Clock.h"

namespace Tavoro {
namespace {

using namespace DailyCalendar;

TEST(DailyCalendar, MonthPagesStartOnTheRightWeekdayAndHoldTheRightDays) {
  struct Case {
    // The row count is firstColumn + days in sevens, rounded up: August 2026 needs 5 + 31 = 36
    // cells and so six rows, February 2027 needs 0 + 28 and so exactly four.
    int year, month, days, firstColumn, rows;
  };
  // Columns run Monday (0) to Sunday (6).
  const std::vector<Case> cases = {
      {2026, 12, 31, 1, 5},  // Tuesday the first
      {2027, 2, 28, 0, 4},   // a February that fills four rows exactly
      {2028, 2, 29, 1, 5},   // leap year
      {2100, 2, 28, 0, 4},   // no leap day in a century year...
      {2000, 2, 29, 1, 5},   // ...except every fourth century
      {2026, 8, 31, 5, 6},   // Saturday the first: six rows
      {2027, 1, 31, 4, 5},
      {1970, 1, 31, 3, 5},   // the epoch was a Thursday
  };
  for (const auto& c : cases) {
    const auto page = PageOf(c.year, c.month);
    EXPECT_EQ(page.days, c.days) << c.year << "-" << c.month;
    EXPECT_EQ(page.firstColumn, c.firstColumn) << c.year << "-" << c.month;
    EXPECT_EQ(page.rows, c.rows) << c.year << "-" << c.month;
    EXPECT_EQ(page.ColumnOf(1), c.firstColumn);
    EXPECT_EQ(page.RowOf(c.days), c.rows - 1) << "the last day sits on the last row";
  }
  EXPECT_STREQ(MonthName(12), "December");
  // A month past December gives an empty text and not null, which EXPECT_STREQ tells apart.
  EXPECT_STREQ(MonthName(13), "");
}

TEST(DailyCalendar, DaysCountAndConvertBothWaysOverLeapYears) {
  EXPECT_EQ(DayOfYear({2028, 12, 31}), 366);
  EXPECT_EQ(DayOfYear({2027, 12, 31}), 365);
  // In a leap year 1 March is day 31 + 29 + 1 = 61, which makes 29 February day 60 in the next
  // line.
  EXPECT_EQ(DayOfYear({2028, 3, 1}), 61);
  EXPECT_EQ(FromDayOfYear(2028, 60), (CalendarDate{2028, 2, 29}));
  EXPECT_EQ(FromDayOfYear(2027, 366), (CalendarDate{2027, 12, 31})) << "clamped to the year";
  EXPECT_EQ(DaysSinceEpoch({1970, 1, 1}), 0);
  EXPECT_EQ(AddDays({2028, 2, 28}, 1), (CalendarDate{2028, 2, 29}));
  EXPECT_EQ(AddDays({2027, 12, 31}, 1), (CalendarDate{2028, 1, 1}));
  EXPECT_EQ(AddDays({2027, 3, 1}, -1), (CalendarDate{2027, 2, 28}));
  // Every day of four centuries comes back from its number, one day after the one before.
  CalendarDate d{1900, 1, 1};
  // The count starts below zero, since 1900 lies before the epoch, so the conversions are tried on
  // both sides of it. The assertions stop at the first wrong day, where expectations could report
  // about 146,000 of them.
  for (long n = DaysSinceEpoch(d); d.year < 2300; ++n) {
    ASSERT_EQ(FromDaysSinceEpoch(n), d);
    ASSERT_EQ(DaysSinceEpoch(d), n);
    // The next date is built from DaysInMonth alone and not with AddDays, so the walk doesn't lean
    // on the conversions it checks.
    d = d.day < DaysInMonth(d.year, d.month) ? CalendarDate{d.year, d.month, d.day + 1}
        : d.month < 12                       ? CalendarDate{d.year, d.month + 1, 1}
                                             : CalendarDate{d.year + 1, 1, 1};
  }
}

TEST(DailyCalendar, DatesKeyAndCheckThemselves) {
  // The key is year * 10000 + month * 100 + day, so keys sort in date order.
  EXPECT_EQ((CalendarDate{2026, 12, 25}).Key(), 20261225);
  EXPECT_EQ(CalendarDate::FromKey(20280229), (CalendarDate{2028, 2, 29}));
  EXPECT_TRUE(CalendarDate::FromKey(20280229).Valid());
  // FromKey takes a bad key without complaint; Valid has to be asked afterwards. Here 2027 has no
  // 29 February, and the next key has a month 13.
  EXPECT_FALSE(CalendarDate::FromKey(20270229).Valid());
  EXPECT_FALSE(CalendarDate::FromKey(20271301).Valid());
  EXPECT_FALSE(CalendarDate::FromKey(0).Valid());
  EXPECT_EQ((CalendarDate{2027, 3, 9}).Text(), "2027-03-09");
  LocalClock clock;
  clock.SetDate(2028, 2, 29);
  EXPECT_EQ(Today(clock), (CalendarDate{2028, 2, 29})) << "today follows the fixed clock";
}

class DailyRecord : public ::testing::Test {
 protected:
  // Must stay above record, which is built from it: members are initialised in the order of their
  // declaration.
  MemoryPreferenceStore store;
  DailyPuzzleRecord record{store};
};

TEST_F(DailyRecord, TheStreakGrowsOnConsecutiveDaysAndStartsAgainAfterAMissedDay) {
  EXPECT_EQ(record.StreakOn({2027, 3, 1}), 0) << "nothing solved yet";
  EXPECT_EQ(record.MarkSolved({2027, 2, 27}).streak, 1);
  EXPECT_EQ(record.MarkSolved({2027, 2, 28}).streak, 2);
  EXPECT_EQ(record.MarkSolved({2027, 3, 1}).streak, 3) << "across the end of a month";
  EXPECT_EQ(record.StreakOn({2027, 3, 1}), 3);
  EXPECT_EQ(record.StreakOn({2027, 3, 2}), 3) << "still alive the next day, before today is solved";
  EXPECT_EQ(record.StreakOn({2027, 3, 3}), 0) << "a whole day missed breaks it";
  EXPECT_EQ(record.MarkSolved({2027, 3, 3}).streak, 1);
  EXPECT_EQ(record.BestStreak(), 3);
  EXPECT_EQ(store.GetInt(DailyPuzzleRecord::kStreak), 1);
  EXPECT_EQ(store.GetInt(DailyPuzzleRecord::kBestStreak), 3);
  EXPECT_EQ(store.GetInt(DailyPuzzleRecord::kLastSolved), 20270303);
  // Over the year's end, and a leap day.
  EXPECT_EQ(record.MarkSolved({2027, 12, 31}).streak, 1);
  EXPECT_EQ(record.MarkSolved({2028, 1, 1}).streak, 2);
  // A gap since 1 January, so the streak restarts at 1 here and reaches 2 on the leap day.
  record.MarkSolved({2028, 2, 28});
  EXPECT_EQ(record.MarkSolved({2028, 2, 29}).streak, 2);
  EXPECT_EQ(record.MarkSolved({2028, 3, 1}).streak, 3);
}

TEST_F(DailyRecord, ADateCountsOnceAndAnEarlierDateLeavesTheStreak) {
  const auto first = record.MarkSolved({2027, 3, 10});
  EXPECT_TRUE(first.first);
  // A repeated date returns first as false and the streak unchanged, so a caller can pay the
  // reward on first alone.
  const auto again = record.MarkSolved({2027, 3, 10});
  EXPECT_FALSE(again.first) << "its reward is not due again";
  EXPECT_EQ(again.streak, 1);
  record.MarkSolved({2027, 3, 11});
  // The clock set back: the day is marked, the streak stays where it is.
  const auto earlier = record.MarkSolved({2027, 3, 5});
  EXPECT_TRUE(earlier.first);
  EXPECT_EQ(store.GetInt(DailyPuzzleRecord::kStreak), 2);
  EXPECT_EQ(store.GetInt(DailyPuzzleRecord::kLastSolved), 20270311);
  EXPECT_TRUE(record.IsSolved({2027, 3, 5}));
  EXPECT_FALSE(record.IsSolved({2027, 3, 6}));
}

TEST_F(DailyRecord, TheCalendarMarksTheSolvedDaysOfItsMonthOnly) {
  // Marked out of order, with the 9th of March in two years and days right at the month's edges.
  // The stored list is sorted by key, so the 2026 date comes first although it is marked fifth.
  for (const CalendarDate d : {CalendarDate{2027, 2, 28}, {2027, 3, 1}, {2027, 3, 9}, {2027, 3, 31}, {2026, 3, 9}, {2027, 4, 1}})
    record.MarkSolved(d);
  EXPECT_EQ(record.SolvedDaysOf(2027, 3), (std::vector<int>{1, 9, 31}));
  EXPECT_EQ(record.SolvedDaysOf(2027, 2), (std::vector<int>{28}));
  EXPECT_EQ(record.SolvedDaysOf(2027, 5), (std::vector<int>{}));
  EXPECT_EQ(store.GetString(DailyPuzzleRecord::kSolvedDays), "[20260309,20270228,20270301,20270309,20270331,20270401]");
}

TEST_F(DailyRecord, OldYearsAreDroppedAndABrokenListStartsAfresh) {
  record.MarkSolved({2025, 12, 31});
  record.MarkSolved({2026, 6, 1});
  record.MarkSolved({2027, 1, 1});
  EXPECT_FALSE(record.IsSolved({2025, 12, 31})) << "two years back is past the kept years";
  EXPECT_TRUE(record.IsSolved({2026, 6, 1}));

  // The text is changed behind the record's back and the answer follows, so the list is read from
  // the store on each question.
  store.SetString(DailyPuzzleRecord::kSolvedDays, "{not a list");
  EXPECT_FALSE(record.IsSolved({2027, 1, 1}));
  // Leaves one date: "x" is no number, 20271399 has a month 13, and the last entry repeats the
  // first.
  store.SetString(DailyPuzzleRecord::kSolvedDays, "[20270101, \"x\", 20271399, 20270101]");
  EXPECT_EQ(record.SolvedDaysOf(2027, 1), (std::vector<int>{1})) << "bad and repeated entries are skipped";
  // Until now 1 January was the last solved day, which would keep the streak alive on the 2nd.
  // 12345 splits into year 1, month 23, day 45.
  store.SetInt(DailyPuzzleRecord::kLastSolved, 12345);
  EXPECT_EQ(record.StreakOn({2027, 1, 2}), 0) << "a last day that is no date is no streak";
}

}  // namespace
}  // namespace Tavoro
