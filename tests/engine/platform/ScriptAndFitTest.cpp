/*
 * Tests turning text into checked run settings, and fitting a window to a canvas. Script text goes
 * through ParseScript, which fills a command list or an error string. Option strings go through
 * PrepareRun, which accepts or refuses them before a run. Window sizes go through Viewport::Fit,
 * whose result is compared with worked-out rectangles and with Camera::ScreenSize, a process-wide
 * value that the fit test puts back at its end.
 */
#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "engine/platform/Script.h"
#include "engine/platform/ScreenFit.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {
namespace {

// One script holds each command form once. The comment and the blank line yield no command, so ten
// lines of text give eight entries.
TEST(Script, ReadsEveryCommand) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(ParseScript("# a comment\n\nwait 1.5\nframes 3\ntap Canvas/List/Row[2]\ntap-xy -10 20.5\nkey Escape\n"
                          "type hello world\nscreenshot out/a.png\nquit\n",
                          cmds, error))
      << error;
  // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(cmds.size(), 8u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_EQ(cmds[1].frames, 3);
  // The path stays raw text here, index included; the parser does not split it.
  EXPECT_EQ(cmds[2].text, "Canvas/List/Row[2]");
  EXPECT_EQ(cmds[3].point, Vec2(-10, 20.5f));
  EXPECT_EQ(cmds[4].text, "Escape");
  // The argument of type is the rest of the line, so inner spaces survive.
  EXPECT_EQ(cmds[5].text, "hello world");
  EXPECT_EQ(cmds[6].text, "out/a.png");
  EXPECT_EQ(cmds[7].kind, ScriptCommand::Kind::Quit);
}

TEST(Script, TabAndShiftTabAreKeysAsTheKeyboardSendsThem) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(ParseScript("key Tab\nkey Shift+Tab\nkey Return\n", cmds, error)) << error;
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].text, "Tab");
  EXPECT_EQ(cmds[1].text, "Shift+Tab");
  EXPECT_EQ(cmds[2].text, "Return");
  // The part after the modifier is checked too: a known Shift+ does not excuse an unknown key
  // name.
  EXPECT_FALSE(ParseScript("key Shift+Nope\n", cmds, error));
}

TEST(Script, RejectsBadLinesNamingTheLine) {
  // Each pair is a bad line and a fragment its error must contain. They cover missing, surplus,
  // negative, fractional and half-numeric arguments; "1x" must not pass as 1.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "unknown command \"jump\""}, {"wait", "wait needs"},         {"wait -1", "wait needs"},
      {"frames 2.5", "whole number"},        {"tap", "node path"},          {"tap-xy 1", "two numbers"},
      {"tap-xy 1 2 3", "two numbers"},       {"key", "key name"},           {"quit now", "no argument"},
      {"screenshot", "needs a file"},        {"wait 1x", "wait needs"},
  };
  for (auto& [line, message] : cases) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("frames 1\n") + line, cmds, error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(AppOptions, BadWindowAndDateAreRefusedBeforeAnythingRuns) {
  // The second string is the fragment expected in the error; empty means the size is accepted.
  // 10x10 is well formed but still refused, so the size itself is checked as well as the syntax.
  const std::pair<std::string, std::string> windows[] = {{"540x960", ""}, {"540", "--window"}, {"x960", "--window"}, {"10x10", "--window"}, {"54ax960", "--window"}};
  for (auto& [w, expect] : windows) {
    AppOptions o;
    o.window = w;
    RunPlan plan;
    std::string error;
    EXPECT_EQ(PrepareRun(o, plan, error), expect.empty()) << w;
    if (!expect.empty()) EXPECT_NE(error.find(expect), std::string::npos);
  }
  // 2024 is a leap year and 2025 is not, so February 29 passes only in the first. 2026-1-01 shows
  // that the month needs two digits.
  const std::pair<std::string, bool> dates[] = {{"2026-12-31", true}, {"2024-02-29", true}, {"2025-02-29", false}, {"2026-13-01", false}, {"2026-1-01", false}};
  for (auto& [d, ok] : dates) {
    AppOptions o;
    o.date = d;
    RunPlan plan;
    std::string error;
    EXPECT_EQ(PrepareRun(o, plan, error), ok) << d;
  }
  // A script that cannot be read must fail in PrepareRun too, not once the app is running.
  AppOptions missing;
  missing.script = "/nonexistent/script.txt";
  RunPlan plan;
  std::string error;
  EXPECT_FALSE(PrepareRun(missing, plan, error));
}

struct FitCase {
  int w, h;
  // Only these four numbers are compared from here; the canvas size has its own field below.
  Viewport expect;  // x, y, width, height
  Vec2 canvas;
};

TEST(ScreenFit, FillsPortraitWindowsAndLetterboxesExtremeShapes) {
  // Height over width stays between 4:3 and 2.4. At 1920x1080 the width is cut to 1080 * 3 / 4 =
  // 810, leaving (1920 - 810) / 2 = 555 at the side. At 400x2000 the height is cut to 400 * 2.4 =
  // 960, leaving (2000 - 960) / 2 = 520 above.
  const FitCase cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {1080, 1920}},
      {540, 960, {0, 0, 540, 960}, {1080, 1920}},
      {1080, 2340, {0, 0, 1080, 2340}, {1080, 2340}},    // a tall phone shows more canvas height
      {1536, 2048, {0, 0, 1536, 2048}, {1440, 1920}},    // a tablet shows more canvas width
      {1920, 1080, {555, 0, 810, 1080}, {1440, 1920}},   // landscape: pillarboxed at 4:3
      {400, 2000, {0, 520, 400, 960}, {1080, 2592}},     // taller than 2.4: letterboxed
  };
  for (const auto& c : cases) {
    const Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_EQ(v.x, c.expect.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.expect.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.expect.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.expect.height) << c.w << "x" << c.h;
    // The canvas never drops below 1080 by 1920 in these cases; one side grows instead. One unit
    // of slack allows for rounding to whole pixels.
    EXPECT_NEAR(v.canvasSize.x, c.canvas.x, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(v.canvasSize.y, c.canvas.y, 1) << c.w << "x" << c.h;
    // The camera and the canvas see the viewport, not the window.
    EXPECT_EQ(Camera::ScreenSize(), Vec2(static_cast<float>(v.width), static_cast<float>(v.height)));
    // The canvas fills the viewport exactly.
    EXPECT_NEAR(v.canvasSize.x * v.scale, v.width, 1.0f);
    EXPECT_NEAR(v.canvasSize.y * v.scale, v.height, 1.0f);
    // Pixels and canvas units map back and forth; the viewport centre is the canvas origin.
    const Vec2 p = v.CanvasToPixel({100, -200});
    const Vec2 back = v.PixelToCanvas(p);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, -200, 1e-3);
    const Vec2 origin = v.PixelToCanvas(v.Center());
    EXPECT_NEAR(origin.x, 0, 1e-3);
    EXPECT_NEAR(origin.y, 0, 1e-3);
  }
  // The last case leaves 400 by 960 in this shared value, which would leak into later tests in the
  // same process.
  Camera::ScreenSize() = {1080, 1920};
}

}  // namespace
}  // namespace Tavoro
