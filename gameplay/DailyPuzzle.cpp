/*
 * Makes, starts and settles the puzzle of a calendar date. Play gets a board from BoardFor, which
 * uses the cached maker, and hands it to GameplayManager together with a solved callback. That
 * callback runs Solve, which marks the date, pays the reward and leaves a result for TakeResult.
 * The maker and the waiting result live in function-local statics, so they outlast a change of
 * screen.
 */
#include "gameplay/DailyPuzzle.h"

#include <memory>
#include <sstream>

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "gameplay/GameplayManager.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "wordgen/DailyBoard.h"
#include "wordgen/WordBank.h"

namespace Tavoro {

namespace {

// The word bank and key pool made from the shipped files, kept while the same files are what the
// resources hand out (a new world, assets folder or reload brings new ones). The texts themselves
// are not held: the screen transitions may release them.
struct DailyContentCache {
  std::weak_ptr<TextAsset> keysAsset, wordsAsset;
  // The maker is built on *bank, so the two are filled and dropped together.
  std::unique_ptr<WordBank> bank;
  std::unique_ptr<DailyBoardMaker> maker;
};

DailyContentCache& Cache() {
  static DailyContentCache cache;
  return cache;
}

// Takes one word per line. "APPLE \r" becomes "APPLE"; blank lines and lines starting with # are
// skipped. Leading spaces are kept, so an indented # counts as a word.
std::vector<std::string> ListWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') words.push_back(line);
  }
  return words;
}

// Returns null without a world, without both files or with an unusable key list. The pointer
// belongs to the cache and holds until a later call rebuilds or clears it.
const DailyBoardMaker* Maker() {
  if (!World::HasCurrent()) return nullptr;
  auto& resources = World::Current().resources();
  auto keys = resources.Load<TextAsset>(DailyPuzzle::kKeysPath);
  auto words = resources.Load<TextAsset>(DailyPuzzle::kWordsPath);
  auto& cache = Cache();
  if (!keys || !words) {
    spdlog::error("DailyPuzzle: the daily content ({} and {}) is missing; no daily puzzle", DailyPuzzle::kKeysPath,
                  DailyPuzzle::kWordsPath);
    cache = {};
    return nullptr;
  }
  auto same = [](const std::weak_ptr<TextAsset>& held, const std::shared_ptr<TextAsset>& now) {
    // Compares ownership, not addresses. This works for an asset already released, and a new asset
    // at the same address is not taken for the old one.
    return !held.owner_before(now) && !now.owner_before(held);
  };
  if (cache.maker && same(cache.keysAsset, keys) && same(cache.wordsAsset, words)) return cache.maker.get();
  // Cleared before building, so an unusable file leaves the cache empty and the next call tries
  // again.
  cache = {};
  auto bank = std::make_unique<WordBank>();
  std::istringstream in(words->text);
  bank->AddWords(in, false);
  auto maker = std::make_unique<DailyBoardMaker>(*bank, ListWords(keys->text));
  std::string problem;
  if (!maker->Usable(problem)) {
    spdlog::error("DailyPuzzle: {} cannot be used: {}; no daily puzzle", DailyPuzzle::kKeysPath, problem);
    return nullptr;
  }
  cache.keysAsset = keys;
  cache.wordsAsset = words;
  // Moving the unique_ptr leaves the WordBank where it is, so the maker built on it stays valid.
  cache.bank = std::move(bank);
  cache.maker = std::move(maker);
  return cache.maker.get();
}

std::optional<DailyPuzzle::Result>& PendingResult() {
  static std::optional<DailyPuzzle::Result> result;
  return result;
}

}  // namespace

// Gives nullopt, after logging an error, for an invalid date, when no board can be made, or when
// PlayProblem objects to the result. The key word goes in first, flagged true, and the extra words
// follow flagged false.
std::optional<DataWord> DailyPuzzle::BoardFor(const CalendarDate& date) {
  if (!date.Valid()) {
    spdlog::error("DailyPuzzle: {} is no date", date.Text());
    return std::nullopt;
  }
  const auto* maker = Maker();
  if (!maker) return std::nullopt;
  const auto board = maker->Make(date.year, DailyCalendar::DayOfYear(date));
  if (!board) {
    spdlog::error("DailyPuzzle: no board for {} (key word '{}')", date.Text(),
                  maker->KeyFor(date.year, DailyCalendar::DayOfYear(date)));
    return std::nullopt;
  }
  DataWord level;
  level.level = 0;
  level.words.emplace_back(board->keyWord, true);
  for (const auto& w : board->extraWords) level.words.emplace_back(w, false);
  level.arrayLetters = board->letters;
  if (const auto problem = level.PlayProblem(); !problem.empty()) {
    spdlog::error("DailyPuzzle: the board of {} cannot be played: {}", date.Text(), problem);
    return std::nullopt;
  }
  return level;
}

CalendarDate DailyPuzzle::Today() { return DailyCalendar::Today(GameData::Instance().Clock()); }

// The month name is cut to three letters: day 5 of a month named March gives "Daily Mar 5".
std::string DailyPuzzle::TitleFor(const CalendarDate& date) {
  return std::string("Daily ") + std::string(DailyCalendar::MonthName(date.month)).substr(0, 3) + " " +
         std::to_string(date.day);
}

DailyPuzzleRecord DailyPuzzle::Record() { return DailyPuzzleRecord(GameData::Instance().Store()); }

// True means that the switch to gameplay was requested, not that the puzzle was solved. Without a
// board it returns false before anything is handed over.
bool DailyPuzzle::Play(const CalendarDate& date) {
  auto board = BoardFor(date);
  if (!board) return false;
  spdlog::info("DailyPuzzle: playing {}", date.Text());
  GameplayManager::GivenBoard given;
  given.board = std::move(*board);
  given.title = TitleFor(date);
  given.solved = [date] {
    // Runs before the switch home, so the result is already waiting when that screen loads.
    Solve(date);
    if (auto* transition = ScreenTransition::Singleton())
      transition->SwitchScreen([] { SwitchScene::LoadHome(); });
    else
      SwitchScene::LoadHome();
  };
  // Handed over only as the gameplay screen loads, so a switch that never gets there leaves no
  // board waiting for the next ordinary level.
  auto start = [board = std::make_shared<GameplayManager::GivenBoard>(std::move(given))] {
    // Moves the board out of the shared holder, so start is good for one run.
    GameplayManager::PlayGivenBoard(std::move(*board));
    SwitchScene::LoadGameplay();
  };
  if (auto* transition = ScreenTransition::Singleton())
    transition->SwitchScreen(start);
  else
    start();
  return true;
}

DailyPuzzle::Result DailyPuzzle::Solve(const CalendarDate& date) {
  auto& data = GameData::Instance();
  Result result;
  result.date = date;
  // The date is marked before the coins move: a crash between the two loses a reward rather
  // than paying one twice.
  const auto solve = DailyPuzzleRecord(data.Store()).MarkSolved(date);
  result.first = solve.first;
  result.streak = solve.streak;
  if (solve.first) {
    const int coins = data.Coin().Value();
    // Pays no more than the room left: 10 below kMaxCount, a larger kReward pays 10. The inner min
    // makes a count above the maximum pay 0 instead of a negative sum.
    result.paid = std::min(kReward, GameData::kMaxCount - std::min(coins, GameData::kMaxCount));
    data.Coin().SetValue(coins + result.paid);
  }
  spdlog::info("DailyPuzzle: {} solved{}, streak {}, paid {}", date.Text(), solve.first ? "" : " again", result.streak,
               result.paid);
  // A repeat solve is stored too, with first false, and replaces a result not yet taken.
  PendingResult() = result;
  return result;
}

// Hands a result out once; the next call gives nullopt until another Solve.
std::optional<DailyPuzzle::Result> DailyPuzzle::TakeResult() {
  auto result = PendingResult();
  PendingResult().reset();
  return result;
}

}  // namespace Tavoro
