#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Tavoro {

// A stretch of label text with one look.
struct TextRun {
  std::string text;
  Color color;
  bool hasColor = false;  // a <color> tag set it (otherwise the label's colour applies)
  bool bold = false;
  bool italic = false;
  float size = 0;         // canvas units
};

// Splits label text into runs by the tags <b>, <i>, <color=#rrggbb[aa]> and <size=N> (and their
// closing tags). Anything that is not a well-formed tag stays in the text as written.
std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, Color baseColor, bool rich);

struct TextPiece {
  int run = 0;
  std::string text;
  float x = 0;      // from the line's left edge
  float width = 0;
};
struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;  // the tallest run's line height, times the line spacing
  float ascent = 0;  // baseline offset from the line's top
};
struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;
  float height = 0;
};

// Size of a piece of text in one run's look.
struct TextMetrics {
  float width = 0;
  float lineHeight = 0;
  float ascent = 0;
};
using MeasureText = std::function<TextMetrics(const TextRun& run, const std::string& text)>;

// Lays runs out in lines: explicit line breaks always, and word wrapping at `maxWidth` when
// `wrap` is set (a word longer than a line keeps a line of its own).
TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, bool wrap, float lineSpacing, const MeasureText& measure);

}  // namespace Tavoro
