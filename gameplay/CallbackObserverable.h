#pragma once

#include <string>
#include <utility>

namespace Tavoro {

// What a letter box may be told about a found word. The board never sends one today; the letter
// boxes accept a stream of them so a later mode can.
class CallbackObserverable {
 public:
  std::string word;
  std::string letter;
  bool findWord = false;
  int IdAnswerBox = -1;

  CallbackObserverable() = default;
  explicit CallbackObserverable(int idAnswerBox) : IdAnswerBox(idAnswerBox) {}
  CallbackObserverable(std::string w, std::string l, bool find) : word(std::move(w)), letter(std::move(l)), findWord(find) {}
  CallbackObserverable(std::string w, std::string l, bool find, int idAnswerBox)
      : word(std::move(w)), letter(std::move(l)), findWord(find), IdAnswerBox(idAnswerBox) {}
};

}  // namespace Tavoro
