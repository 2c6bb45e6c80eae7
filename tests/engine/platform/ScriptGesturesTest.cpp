/*
 * Tests how ParseScript reads the drag and wheel commands. A drag line gives a start point, an end
 * point and a duration in seconds; a wheel line gives a signed number of notches.
 */
#include <gtest/gtest.h>

#include "engine/platform/Script.h"

namespace Tavoro {
namespace {

TEST(Script, ReadsDragsAndWheelTurns) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  // The second drag lasts 0 seconds, which is allowed, and notches may be negative or fractional.
  ASSERT_TRUE(ParseScript("drag 0 -300 0 400.5 0.25\ndrag 10 10 -10 -10 0\nwheel -3\nwheel 0.5\n", cmds, error)) << error;
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Drag);
  EXPECT_EQ(cmds[0].point, Vec2(0, -300));
  EXPECT_EQ(cmds[0].to, Vec2(0, 400.5f));
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 0.25);
  EXPECT_DOUBLE_EQ(cmds[1].seconds, 0);
  EXPECT_EQ(cmds[2].kind, ScriptCommand::Kind::Wheel);
  EXPECT_EQ(cmds[2].notches, -3);
  EXPECT_EQ(cmds[3].notches, 0.5f);
}

TEST(Script, RejectsBadDragsAndWheelTurns) {
  // In order: no arguments, duration missing, negative duration, one number too many, and a word
  // where a number belongs. All share one usage message.
  for (const char* line : {"drag", "drag 1 2 3 4", "drag 1 2 3 4 -1", "drag 1 2 3 4 5 6", "drag a 2 3 4 5"}) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(ParseScript(line, cmds, error)) << line;
    EXPECT_NE(error.find("drag needs X1 Y1 X2 Y2"), std::string::npos) << error;
  }
  // Zero is refused although it is a number, since it would turn nothing.
  for (const char* line : {"wheel", "wheel 0", "wheel up"}) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(ParseScript(line, cmds, error)) << line;
    EXPECT_NE(error.find("wheel needs"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Tavoro
