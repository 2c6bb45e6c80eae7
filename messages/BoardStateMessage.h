#pragma once

#include <string>
#include <vector>

namespace Tavoro {

// Asks the gameplay screen what its board shows; the screen answers at once (the bus delivers
// synchronously) with a BoardStateMessage, or not at all when no board is up.
struct AskBoardStateMessage {};

// What a player sees of the board, as plain data, for the helpers that play the game on their own
// (the autoplayer): they tap tiles by their nodes and read the rest here instead of reaching into
// the gameplay classes.
struct BoardStateMessage {
  // Differs for every board made (the screen is built afresh for every level).
  int board = 0;
  int level = 0;
  // The board has come in and takes taps.
  bool ready = false;
  // The pool's tiles are flying to new places.
  bool animating = false;
  // Letters taken into the answer row so far.
  int lettersInRow = 0;
  std::string keyWord;
  // Every word the level accepts, the key word included.
  std::vector<std::string> words;
};

}  // namespace Tavoro
