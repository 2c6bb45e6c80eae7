#pragma once

#include <string>

#include "data/JsonFields.h"

namespace Tavoro {

// One word a level accepts: the key word or an extra word.
class Word {
 public:
  Word() = default;
  Word(std::string w, bool isMainKeyWord) : word(std::move(w)), mainKeyWord(isMainKeyWord) {}

  bool MainKeyWord() const { return mainKeyWord; }

  // {"mainKeyWord": ..., "word": ...}; bad fields are logged under `what` and keep their default.
  static void Describe(TableFields<Word>& t);
  static Word FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;

  std::string word;

 private:
  bool mainKeyWord = false;
};

}  // namespace Tavoro
