#pragma once

namespace Tavoro {

// The grid of the letter pool.
struct RowColSpwanPickLetterBox {
  int Row = 0;
  // Tiles in a full row.
  int Col = 0;
  // Tiles in a last, partial row; 0 when every row is full.
  int NumberElementAtLastRow = 0;
};

}  // namespace Tavoro
