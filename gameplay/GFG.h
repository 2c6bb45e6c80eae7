#pragma once

#include "gameplay/AnswerLetterBox.h"

namespace Tavoro {

// Orders answer slots left to right by their place in the row.
class GFG {
 public:
  int Compare(const AnswerLetterBox* x, const AnswerLetterBox* y) const {
    const int a = x->IdBox(), b = y->IdBox();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // Strict-weak-order form for std::sort.
  bool operator()(const AnswerLetterBox* x, const AnswerLetterBox* y) const { return Compare(x, y) < 0; }
};

}  // namespace Tavoro
