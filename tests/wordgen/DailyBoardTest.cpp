/*
 * Tests the daily board maker on synthetic words: which key word a day gets, which pools are
 * refused, and what a finished board holds. Words and BankOf build a pool and a word bank in
 * memory, so no word file is needed. A DailyBoardMaker is then made from both and asked for keys,
 * a year's order or a board. Much of the checking is about repeatability, since the same year and
 * day must give the same board each time.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "wordgen/DailyBoard.h"

namespace Tavoro {
namespace {

// n distinct plain five-letter words ("baaaa", "caaaa", ...).
std::vector<std::string> Words(std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) {
    std::string w = "aaaaa";
    // Writes i + 1 in base 26, lowest digit first: i = 0 gives "baaaa" and i = 25 gives "abaaa".
    // Starting at 1 keeps "aaaaa" out, and the words stay distinct until five digits run out.
    std::size_t v = i + 1;
    for (std::size_t k = 0; k < w.size() && v; ++k, v /= 26) w[k] = static_cast<char>('a' + v % 26);
    out.push_back(w);
  }
  return out;
}

WordBank BankOf(const std::vector<std::string>& words) {
  WordBank bank;
  std::ostringstream text;
  for (const auto& w : words) text << w << '\n';
  std::istringstream in(text.str());
  bank.AddWords(in, false);
  return bank;
}

TEST(DailyBoardMaker, EachYearPermutesThePoolSoNoKeyComesBackWithinIt) {
  const auto pool = Words(400);
  const auto bank = BankOf(pool);
  const DailyBoardMaker maker(bank, pool);
  std::string problem;
  ASSERT_TRUE(maker.Usable(problem)) << problem;
  for (int year : {2027, 2028}) {
    std::set<std::string> keys;
    // Day 366 is asked of 2027 too, although only 2028 is a leap year: the key depends on the
    // position in the year's order, not on the calendar.
    for (int day = 1; day <= 366; ++day) keys.insert(maker.KeyFor(year, day));
    EXPECT_EQ(keys.size(), 366u) << year;
    // An empty key is the answer for a day out of range, as checked below, so it must not appear
    // for a real day.
    EXPECT_FALSE(keys.count("")) << year;
    auto order = maker.YearOrder(year);
    std::sort(order.begin(), order.end());
    auto sorted = pool;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(order, sorted) << "a permutation of the whole pool";
  }
  EXPECT_NE(maker.YearOrder(2027), maker.YearOrder(2028)) << "every year its own order";
  EXPECT_EQ(maker.KeyFor(2027, 0), "");
  EXPECT_EQ(maker.KeyFor(2027, 401), "") << "past the pool";
  // The file's order does not matter, only its words.
  auto reversed = pool;
  std::reverse(reversed.begin(), reversed.end());
  // The maker has to bring the pool into an order of its own first; otherwise rearranging the pool
  // file would change the boards of a running year.
  EXPECT_EQ(DailyBoardMaker(bank, reversed).YearOrder(2027), maker.YearOrder(2027));
}

TEST(DailyBoardMaker, APoolTooSmallOrWithBadWordsIsRefused) {
  const auto words = Words(400);
  const auto bank = BankOf(words);
  struct Case {
    std::vector<std::string> pool;
    std::string says;
  };
  // 366 good words plus one extra, so the size check passes and only the extra word can cause the
  // refusal.
  auto with = [&](std::string extra) {
    auto p = std::vector<std::string>(words.begin(), words.begin() + 366);
    p.push_back(std::move(extra));
    return p;
  };
  // "cat" and "Apple" are missing from the bank as well, yet the message must be about their form,
  // so form is tested before membership.
  const std::vector<Case> cases = {
      {std::vector<std::string>(words.begin(), words.begin() + 365), "fewer than the 366"},
      {with(words[0]), "listed twice"},
      {with("zzzzz"), "not in the word list"},
      {with("cat"), "not a plain word of 5 to 7"},
      {with("Apple"), "not a plain word"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(DailyBoardMaker(bank, c.pool).Usable(problem)) << c.says;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

TEST(DailyBoardMaker, ABoardFollowsTheGeneratorsRules) {
  // Anagram-rich words around "stare", so the decoys have words to make.
  std::vector<std::string> words = {"aster", "rates", "stare", "tears", "treat", "taste", "state", "crate",
                                    "trace", "react", "cater", "caste", "heart", "earth", "hater", "share"};
  auto pool = Words(366);
  words.insert(words.end(), pool.begin(), pool.end());
  const auto bank = BankOf(words);
  // Takes the place of "baaaa", keeping the pool at exactly 366 words. Each pool word then falls
  // on some day of the year, which is what ends the search loop below.
  pool[0] = "stare";
  const DailyBoardMaker maker(bank, pool);
  int day = 1;
  while (maker.KeyFor(2027, day) != "stare") ++day;
  const auto board = maker.Make(2027, day);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->keyWord, "stare");
  EXPECT_EQ(board->letters.size(), 5u + static_cast<std::size_t>(DailyBoardMaker::DecoysFor(5)));
  std::string joined;
  // Joined in board order, because the answer must not be readable by going through the letters as
  // they are laid out.
  for (const auto& t : board->letters) joined += t;
  EXPECT_EQ(joined.find("stare"), std::string::npos) << "the pool must not read the answer";
  for (const auto& w : board->extraWords) {
    EXPECT_EQ(w.size(), 5u);
    EXPECT_NE(w, "stare");
  }
  const auto again = maker.Make(2027, day);
  EXPECT_EQ(again->letters, board->letters);
  EXPECT_EQ(again->extraWords, board->extraWords);
}

}  // namespace
}  // namespace Tavoro
