// The game installed as a desktop program: into a fresh prefix, then started from there with
// nothing of the build tree or the source tree to lean on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

std::filesystem::path BuildDir() { return Test::GameBinary().parent_path().parent_path(); }

int Shell(const std::string& cmd, std::string& output) {
  auto r = Test::RunShell(cmd);
  output += r.output;
  return r.code;
}

TEST(Install, TheInstalledGameFindsItsAssetsBesideItselfAndRuns) {
  ::Tavoro::Test::TempDir root;
  const auto prefix = root.path() / "usr";
  std::string out;
  ASSERT_EQ(Shell("cmake --install '" + BuildDir().string() + "' --prefix '" + prefix.string() + "' --strip", out), 0) << out;
  for (const char* file : {"bin/tavoro", "share/applications/tavoro.desktop", "share/metainfo/tavoro.metainfo.xml",
                           "share/icons/hicolor/48x48/apps/tavoro.png", "share/icons/hicolor/512x512/apps/tavoro.png",
                           "share/icons/hicolor/scalable/apps/tavoro.svg", "share/tavoro/assets/Scenes/Gameplay.json",
                           "share/tavoro/assets/Content.pack", "share/tavoro/assets/Lvls/CREDITS.md"})
    EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;
  // The level files and the chapter table travel in the content pack only.
  for (const char* file : {"share/tavoro/assets/Lvls/Level1.json", "share/tavoro/assets/ChapterDataJson.json"})
    EXPECT_FALSE(std::filesystem::exists(prefix / file)) << file;

  // Stripped and exporting nothing, the game still carries its functions' names for the crash
  // reports' backtraces, and nothing else of its symbols and debug information.
  std::string names;
  ASSERT_EQ(Shell("nm '" + (prefix / "bin/tavoro").string() + "'", names), 0) << names;
  EXPECT_NE(names.find(" T _ZN6Tavoro5World4StepEd\n"), std::string::npos) << names.substr(0, 2000);
  std::string sections;
  ASSERT_EQ(Shell("readelf -S -W '" + (prefix / "bin/tavoro").string() + "'", sections), 0) << sections;
  EXPECT_EQ(sections.find(".debug_"), std::string::npos) << sections;

  // The test environment points the game at the source tree's assets; the installed game must not need it.
  std::string run;
  const int code = Shell("cd '" + root.path().string() + "' && env -u TAVORO_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 10 120 '" +
                           (prefix / "bin/tavoro").string() + "' --headless --fixed-step --frames 10 --data-dir '" + (root.path() / "data").string() + "'",
                       run);
  EXPECT_EQ(code, 0) << run;
  EXPECT_NE(run.find("assets " + (prefix / "share/tavoro/assets").string()), std::string::npos) << run;
  EXPECT_NE(run.find("after 10 frames"), std::string::npos) << run;

  // A level is played from the pack, and the next one loaded from it.
  std::string play;
  const int played = Shell("cd '" + root.path().string() + "' && env -u TAVORO_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 10 300 '" +
                               (prefix / "bin/tavoro").string() + "' --headless --fixed-step --scene Gameplay --autoplay 1 --data-dir '" +
                               (root.path() / "played").string() + "'",
                           play);
  EXPECT_EQ(played, 0) << play;
  EXPECT_NE(play.find("Autoplay finished: 1 levels"), std::string::npos) << play;
  EXPECT_NE(play.find("Load Level 2"), std::string::npos) << play;
  EXPECT_EQ(play.find("Resource not found"), std::string::npos) << play;
  EXPECT_EQ(play.find("Content pack"), std::string::npos) << play;
}

}  // namespace
}  // namespace Tavoro
