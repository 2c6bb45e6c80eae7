#pragma once

namespace Tavoro {

// How the answer row is laid out for a key word of `number` letters.
struct SizeAnswerLetterBox {
  int number = 0;
  // Side of one square slot.
  int width = 0;
  // Gap between neighbouring slots; negative for long words, so the slots overlap.
  float spaceX = 0;
};

}  // namespace Tavoro
