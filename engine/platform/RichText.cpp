/*
 * Turns label markup into styled runs, then sets those runs out in measured lines. ParseRichText
 * keeps the runs in text order; LayoutText cuts them into tokens, measures these through the
 * caller's callback, fills lines greedily and joins neighbouring tokens of one run into a piece.
 * Pieces name their run by index, so a layout is only meaningful together with the run list it was
 * built from.
 */
#include "engine/platform/RichText.h"

#include <cstdlib>

namespace Tavoro {

std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, Color baseColor, bool rich) {
  std::vector<TextRun> runs;
  TextRun cur;
  cur.color = baseColor;
  cur.size = baseSize;
  if (!rich) {
    cur.text = text;
    runs.push_back(cur);
    return runs;
  }
  // Each open tag pushes the look it replaces; a closing tag restores the most recent one of its kind.
  std::vector<std::pair<std::string, TextRun>> stack;
  // Ends the current run but keeps its look. Empty runs are dropped, so adjacent tags such as
  // "<b><i>" add none.
  auto flush = [&] {
    if (!cur.text.empty()) runs.push_back(cur);
    cur.text.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        const std::string tag = text.substr(i + 1, close - i - 1);
        TextRun next = cur;
        next.text.clear();
        bool ok = false;
        std::string kind;
        if (tag == "b") { next.bold = true; ok = true; kind = "b"; }
        else if (tag == "i") { next.italic = true; ok = true; kind = "i"; }
        else if (tag.rfind("color=", 0) == 0) {
          std::string value = tag.substr(6);
          // The size check keeps a lone quote from counting as both the opening and the closing
          // one.
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
          Color c;
          if (Color::FromHex(value, c)) { next.color = c; next.hasColor = true; ok = true; kind = "color"; }
        } else if (tag.rfind("size=", 0) == 0) {
          char* end = nullptr;
          const std::string value = tag.substr(5);
          const float s = std::strtof(value.c_str(), &end);
          // The number must fill the whole value, so "<size=40px>" stays in the text as written; s
          // > 0 also turns away NaN.
          if (end && *end == '\0' && !value.empty() && s > 0 && s < 2000) { next.size = s; ok = true; kind = "size"; }
        } else if (!tag.empty() && tag[0] == '/') {
          const std::string name = tag.substr(1);
          // Searches from the innermost tag outwards, so tags may close out of order: in
          // "<b><i>x</b>y</i>" the y is italic but no longer bold. Only the attribute of the
          // closed kind is restored, because the saved look may hold older values of the others.
          for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (it->first == name) {
              flush();
              TextRun restored = it->second;
              restored.text.clear();
              // A reverse iterator's base() lies one element further on, so next(it).base() is the
              // forward iterator to the matched entry.
              stack.erase(std::next(it).base());
              // Looks opened after this one keep applying on top of the restored look.
              if (name == "b") cur.bold = restored.bold;
              else if (name == "i") cur.italic = restored.italic;
              else if (name == "color") { cur.color = restored.color; cur.hasColor = restored.hasColor; }
              else if (name == "size") cur.size = restored.size;
              i = close + 1;
              ok = true;
              break;
            }
          if (ok) continue;
        }
        if (ok) {
          flush();
          stack.emplace_back(kind, cur);
          cur = next;
          i = close + 1;
          continue;
        }
      }
    }
    // Also takes a '<' that starts no accepted tag. Only that one byte is copied, so in "a<x<b>c"
    // the rejected "x<b" does not hide the real <b>.
    cur.text += text[i++];
  }
  flush();
  // Text that is empty or made only of tags still gives one empty run, whose look supplies a line
  // height: "<size=40>" yields an empty run of size 40.
  if (runs.empty()) {
    cur.text.clear();
    runs.push_back(cur);
  }
  return runs;
}

namespace {
enum class Kind { Word, Space, Newline };
struct Token {
  int run;
  std::string text;
  Kind kind;
  float width = 0;
};

// Tokens never cross a run's edge, so a word with a tag inside becomes several Word tokens in a
// row. Each tab turns into one space.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        out.push_back({r, "\n", Kind::Newline});
        ++i;
      } else if (s[i] == ' ' || s[i] == '\t') {
        size_t j = i;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
        out.push_back({r, std::string(j - i, ' '), Kind::Space});
        i = j;
      } else {
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n') ++j;
        out.push_back({r, s.substr(i, j - i), Kind::Word});
        i = j;
      }
    }
  }
  return out;
}
}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, bool wrap, float lineSpacing, const MeasureText& measure) {
  TextLayout layout;
  std::vector<Token> tokens = Tokenize(runs);
  for (auto& t : tokens)
    if (t.kind != Kind::Newline) t.width = measure(runs[t.run], t.text).width;

  std::vector<Token> line;
  int lastRun = 0;
  // Closes the current line. Trailing spaces go first so that they do not count in its width.
  auto finish = [&] {
    while (!line.empty() && line.back().kind == Kind::Space) line.pop_back();
    TextLine out;
    float maxLine = 0, maxAscent = 0;
    for (size_t i = 0; i < line.size();) {
      size_t j = i;
      std::string merged;
      while (j < line.size() && line[j].run == line[i].run) merged += line[j++].text;
      // The joined text is measured again as a whole; the token widths serve only to decide where
      // to wrap.
      const TextMetrics m = measure(runs[line[i].run], merged);
      out.pieces.push_back({line[i].run, merged, out.width, m.width});
      out.width += m.width;
      maxLine = std::max(maxLine, m.lineHeight);
      maxAscent = std::max(maxAscent, m.ascent);
      i = j;
    }
    // A blank line has no piece to measure, so it takes its height from the run reached last.
    if (line.empty()) {
      const TextMetrics m = measure(runs[std::min<size_t>(lastRun, runs.size() - 1)], "");
      maxLine = m.lineHeight;
      maxAscent = m.ascent;
    }
    // Spacing scales the height but not the ascent, so the extra room falls below the text.
    out.height = maxLine * lineSpacing;
    out.ascent = maxAscent;
    layout.width = std::max(layout.width, out.width);
    layout.height += out.height;
    layout.lines.push_back(std::move(out));
    line.clear();
  };
  auto lineWidth = [&] {
    float w = 0;
    for (auto& t : line) w += t.width;
    return w;
  };

  // Must come before any finish(), whose blank-line case indexes runs with runs.size() - 1.
  if (runs.empty()) return layout;
  for (size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    lastRun = t.run;
    if (t.kind == Kind::Newline) {
      finish();
      ++i;
      continue;
    }
    if (t.kind == Kind::Space) {
      // Spaces at a line's start are dropped, after a wrap as well as after a line break.
      if (!line.empty()) line.push_back(t);
      ++i;
      continue;
    }
    // A word may continue across runs ("he<b>llo</b>"): it breaks only at white space.
    size_t j = i;
    float w = 0;
    while (j < tokens.size() && tokens[j].kind == Kind::Word) w += tokens[j++].width;
    bool hasWord = false;
    for (auto& x : line) hasWord |= x.kind == Kind::Word;
    // With maxWidth 100, a line of 65 and a word of 40, 105 is over 100.01 and the word moves
    // down. Without a word on the line nothing is broken, so an overlong word cannot leave a blank
    // line before it.
    if (wrap && hasWord && lineWidth() + w > maxWidth + 0.01f) finish();
    for (size_t k = i; k < j; ++k) line.push_back(tokens[k]);
    i = j;
  }
  // Runs even when the line is empty, so "a\n" gives two lines and empty text gives one.
  finish();
  return layout;
}

}  // namespace Tavoro
