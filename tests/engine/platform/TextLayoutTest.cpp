/*
 * Tests rich text from markup to placed lines. ParseRichText cuts a label into runs that share one
 * look, and LayoutText arranges those runs into lines of pieces, measuring them through a
 * callback. The layout tests pass a fixed-width measure instead of a real font, so the expected
 * sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/platform/RichText.h"

namespace Tavoro {
namespace {

const Color kBase{0.1f, 0.2f, 0.3f, 1};

// The three lists run in parallel, with one entry for each expected run.
struct RunCase {
  const char* text;
  std::vector<std::string> texts;
  std::vector<bool> bold;
  std::vector<float> sizes;
};

class RichTextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextRuns, SplitsByTagsAndKeepsMalformedOnesAsText) {
  const auto& c = GetParam();
  const auto runs = ParseRichText(c.text, 40, kBase, true);
  // The loop indexes the expected lists by run number, so a differing count has to stop the test
  // here.
  ASSERT_EQ(runs.size(), c.texts.size()) << c.text;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.texts[i]) << c.text << " run " << i;
    EXPECT_EQ(runs[i].bold, c.bold[i]) << c.text << " run " << i;
    EXPECT_FLOAT_EQ(runs[i].size, c.sizes[i]) << c.text << " run " << i;
  }
}

// A tag that does not parse stays as text, and so does its closing tag, leaving a single run. An
// empty label still gives one empty run rather than none.
INSTANTIATE_TEST_SUITE_P(Tags, RichTextRuns, ::testing::Values(
    RunCase{"plain", {"plain"}, {false}, {40}},
    RunCase{"a <b>bold</b> word", {"a ", "bold", " word"}, {false, true, false}, {40, 40, 40}},
    RunCase{"<size=20>small <b>both</b></size> big", {"small ", "both", " big"}, {false, true, false}, {20, 20, 40}},
    // Closing out of order restores only the closed look.
    RunCase{"<b>x<size=10>y</b>z</size>w", {"x", "y", "z", "w"}, {true, true, false, false}, {40, 10, 10, 40}},
    RunCase{"1 < 2 and <size=abc>no</size>", {"1 < 2 and <size=abc>no</size>"}, {false}, {40}},
    RunCase{"<color=#zz0000>bad</color>", {"<color=#zz0000>bad</color>"}, {false}, {40}},
    RunCase{"stray </b> close", {"stray </b> close"}, {false}, {40}},
    RunCase{"", {""}, {false}, {40}}));

TEST(RichText, ColorTagsSetTheirColourAndRestoreTheLabelsColour) {
  // Colours nest: closing the green returns to red, and closing the red returns to the base
  // colour.
  const auto runs = ParseRichText("a<color=#ff0000>r<color=#00ff0080>g</color>r</color>a", 40, kBase, true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].color, kBase);
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
  EXPECT_TRUE(runs[1].hasColor);
  // The optional last two hex digits are alpha: 80 is 128 of 255, about half.
  EXPECT_NEAR(runs[2].color.a, 128 / 255.0f, 1e-4);
  EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].color, kBase);
}

TEST(RichText, PlainLabelsShowTagsVerbatim) {
  const auto runs = ParseRichText("<b>x</b>", 40, kBase, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>x</b>");
}

// Every character 10 units wide, lines 20 high: widths are easy to reason about.
TextMetrics FixedWidth(const TextRun& r, const std::string& s) { return {10.0f * s.size() * r.size / 10, 20 * r.size / 10, 16}; }

// Joins the pieces of each line, so run boundaries vanish from the result and tests that care
// about them look at the pieces.
std::vector<std::string> Lines(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) {
    std::string s;
    for (auto& p : line.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

// With 90 units to fill, "one two" takes 70 and adding " three" would make 130, so it wraps. The
// 12-letter word takes 120 and overflows on its own line, which makes the layout 120 wide. Five
// lines of 20 give the height of 100.
TEST(TextLayout, WrapsAtWordsBreaksAtNewlinesAndKeepsLongWordsWhole) {
  auto runs = ParseRichText("one two three\nfour abcdefghijkl x", 10, kBase, true);
  const auto wrapped = LayoutText(runs, 90, true, 1, FixedWidth);
  EXPECT_EQ(Lines(wrapped), (std::vector<std::string>{"one two", "three", "four", "abcdefghijkl", "x"}));
  EXPECT_FLOAT_EQ(wrapped.width, 120);
  EXPECT_FLOAT_EQ(wrapped.height, 100);

  // Without wrapping only the newline breaks. Spacing applies to the last line as well: 2 * 20 *
  // 1.5 = 60.
  const auto unwrapped = LayoutText(runs, 90, false, 1.5f, FixedWidth);
  EXPECT_EQ(Lines(unwrapped), (std::vector<std::string>{"one two three", "four abcdefghijkl x"}));
  EXPECT_FLOAT_EQ(unwrapped.height, 60);
}

// "aa he" would fit in 60 units, but "hello" is one word across two runs, so it moves down whole.
TEST(TextLayout, AWordSpanningRunsDoesNotBreakAndPiecesSitSideBySide) {
  auto runs = ParseRichText("aa he<b>llo</b>", 10, kBase, true);
  const auto l = LayoutText(runs, 60, true, 1, FixedWidth);
  ASSERT_EQ(Lines(l), (std::vector<std::string>{"aa", "hello"}));
  ASSERT_EQ(l.lines[1].pieces.size(), 2u);
  // The second piece starts where "he" ends, at 2 * 10 = 20.
  EXPECT_FLOAT_EQ(l.lines[1].pieces[1].x, 20);
  EXPECT_FLOAT_EQ(l.lines[1].width, 50);
}

// Size 30 measures 60 high against 20 for size 10. The second line keeps its own 20, so a tall run
// affects only the line it is on.
TEST(TextLayout, TheTallestRunSetsTheLineHeight) {
  auto runs = ParseRichText("a <size=30>B</size>\nc", 10, kBase, true);
  const auto l = LayoutText(runs, 1000, true, 1, FixedWidth);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_FLOAT_EQ(l.lines[0].height, 60);
  EXPECT_FLOAT_EQ(l.lines[1].height, 20);
}

}  // namespace
}  // namespace Tavoro
