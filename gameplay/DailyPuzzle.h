#pragma once

#include <optional>
#include <string>

#include "data/DailyCalendar.h"
#include "data/DailyPuzzleRecord.h"
#include "data/DataWord.h"

namespace Tavoro {

// The puzzle of the day: one extra board per calendar date, the same for every player, made at
// run time from the shipped key pool and word list ("Daily/DailyKeys", "Daily/DailyWords", built
// by the content generator) by the generator's own rules. It plays on the gameplay screen; its
// solve pays a small coin reward once per date, moves the streak and goes back home, where the
// daily popup shows the result.
class DailyPuzzle {
 public:
  static constexpr const char* kKeysPath = "Daily/DailyKeys";
  static constexpr const char* kWordsPath = "Daily/DailyWords";
  // Coins for the first solve of a date.
  static constexpr int kReward = 50;

  // The board of a date as a level record (key word first, then the extra words, level 0); none
  // (and one log line) when the content is missing or broken. The same date always gives the
  // same board.
  static std::optional<DataWord> BoardFor(const CalendarDate& date);
  // Today on the profile's local clock.
  static CalendarDate Today();
  // "Daily Dec 25": the HUD's label while the board is played.
  static std::string TitleFor(const CalendarDate& date);

  // Opens the gameplay screen on the date's board behind the screen transition; false (logged)
  // when there is no board for it, and the game stays where it is.
  static bool Play(const CalendarDate& date);

  // What a solve did, for the popup that shows it.
  struct Result {
    CalendarDate date;
    bool first = false;
    int paid = 0;
    int streak = 0;
  };
  // Marks the date solved, pays kReward into the coins the first time only, and returns what
  // happened; also kept for TakeResult.
  static Result Solve(const CalendarDate& date);
  // The last solve not shown yet (taken once), for the home screen's daily popup.
  static std::optional<Result> TakeResult();

  // The player's record on the profile's store.
  static DailyPuzzleRecord Record();
};

}  // namespace Tavoro
