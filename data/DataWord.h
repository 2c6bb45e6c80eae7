#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Word.h"

namespace Tavoro {

// The content of one level word file ("Lvls/Level" + N).
class DataWord {
 public:
  bool hasAnimStoryEnd = false;
  std::string clipAnimName;
  int level = 0;
  std::vector<Word> words;
  std::vector<std::string> arrayLetters;

  // The first word marked as key word; nullptr when the level has none (invalid content).
  const Word* GetMainKeyWord() const;
  // The first word equal to w (exact, case-sensitive); the key word matches too.
  const Word* CheckWord(const std::string& w) const;

  // The first rule of play the level breaks, or "" when it can be played: one key word of
  // letters a-z, at most 15 tiles, each one letter a-z (after lower-casing), and a pool that
  // spells the key word.
  std::string PlayProblem() const;
  // Lower-cases the tiles, which the player sees in capitals anyway.
  void LowerCaseTiles();

  // Parses a level file. Missing keys leave their field unset and unknown keys are ignored;
  // entries of the wrong type are logged and skipped. None (logged) for text that is not a JSON
  // object. `what` names the file in log lines.
  static std::optional<DataWord> Parse(std::string_view text, const std::string& what = "level file");
  // The same without a log line when the text is not a level record at all: none, and `problem`
  // says why ("the file is empty", "the file is not a level record").
  static std::optional<DataWord> ParseQuiet(std::string_view text, const std::string& what, std::string& problem);
  static void Describe(TableFields<DataWord>& t);
  static DataWord FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
