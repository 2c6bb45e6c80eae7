/*
 * Checks how a story name is reduced to a beat, how the JSON text of lines is parsed, and how a
 * line is chosen for a story, an index and a beat. The tests pass text straight to StoryLines and
 * need no world or harness.
 */
#include <gtest/gtest.h>

#include "story/StoryLines.h"

namespace Tavoro {
namespace {

// The key loses everything up to its underscore and the skin is dropped, while an underscore in
// the state stays: "carry_box" is kept whole. A key without an underscore is used as it is, and
// without a state there is no colon.
TEST(StoryLines, TheBeatOfAStoryName) {
  const std::pair<std::string, std::string> cases[] = {
      {"AnimMiniStoryWithSkin_Hero-carry_box-casual", "Hero:carry_box"},
      {"AnimMiniStory0_Family-hug", "Family:hug"},
      {"AnimMiniStory0_Pet", "Pet"},
      {"Hero-wave", "Hero:wave"},
  };
  for (const auto& [name, beat] : cases) EXPECT_EQ(StoryLines::BeatOf(name), beat) << name;
}

// The entry at the index wins only if its beat equals the one asked for. Otherwise the "beats"
// table answers, and an empty string means that neither has a line. Indexes 7 and -1 lie outside
// the two entries and take the same way as an unknown story.
TEST(StoryLines, ALevelSaysItsOwnLineOnlyWhileItPlaysTheBeatTheLineWasWrittenFor) {
  const auto lines = StoryLines::Parse(R"({
    "beats": {"Hero:wave": "Hello there!"},
    "miniStories": {"Packing Up": [{"beat": "Hero:carry_box", "line": "Time to pack up my room!"},
                                   {"beat": "Hero:wave", "line": "Bye, old home!"}]}})");
  ASSERT_TRUE(lines);
  const struct {
    std::string story;
    int index;
    std::string beat, line;
  } cases[] = {
      {"Packing Up", 0, "Hero:carry_box", "Time to pack up my room!"},
      {"Packing Up", 1, "Hero:wave", "Bye, old home!"},
      // The table was changed since the lines were written: the beat's own line, or none.
      {"Packing Up", 0, "Hero:wave", "Hello there!"},
      {"Packing Up", 0, "Hero:think", ""},
      {"Packing Up", 7, "Hero:wave", "Hello there!"},
      {"Packing Up", -1, "Hero:wave", "Hello there!"},
      {"Another Story", 0, "Hero:carry_box", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lines->LineFor(c.story, c.index, c.beat), c.line) << c.story << " " << c.index << " " << c.beat;
}

TEST(StoryLines, DamagedLinesAreRefusedWithTheirFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"({"beats": []})", "\"beats\" is not an object"},
      {R"({"beats": {"Hero:wave": 3}})", "Hero:wave"},
      {R"({"miniStories": {"A": {}}})", "mini story A is not a list"},
      {R"({"miniStories": {"A": [{"beat": "Hero:wave"}]}})", "without a beat and a line"},
  };
  // Only a fragment of the problem text is compared, enough to show that it names the faulty
  // entry.
  for (const auto& [text, fault] : cases) {
    std::string problem;
    EXPECT_FALSE(StoryLines::Parse(text, &problem)) << text;
    EXPECT_NE(problem.find(fault), std::string::npos) << text << ": " << problem;
  }
  EXPECT_TRUE(StoryLines::Parse("{}")) << "no lines at all is valid: every clip has its own";
}

}  // namespace
}  // namespace Tavoro
