// The game's own first scene, started by the real executable without --scene, twice on one
// profile folder: the first start plays the intro into level 1, the second shows the loading bar.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

std::filesystem::path Binary() { return Test::GameBinary(); }

using StartRun = Test::ShellResult;

StartRun Start(const std::filesystem::path& data, const std::string& date, const std::string& script) {
  const auto scripts = std::filesystem::path(TAVORO_SOURCE_DIR) / "tests" / "app";
  // Running inside the data folder makes relative paths resolve there, which is where the test
  // looks for loading.png. The quotes let the paths contain spaces, and timeout turns a hang into
  // a non-zero code.
  const std::string cmd = "cd '" + data.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 10 120 '" + Binary().string() +
                          "' --headless --fixed-step --window 540x960 --date " + date + " --assets '" + ::Tavoro::Test::Harness::DefaultAssets().string() +
                          "' --data-dir '" + data.string() + "' --script '" + (scripts / script).string() + "'";
  return Test::RunShell(cmd);
}

bool Has(const StartRun& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

TEST(FirstStart, TheIntroPlaysIntoLevelOneAndTheNextStartShowsTheLoadingBar) {
  ASSERT_TRUE(std::filesystem::exists(Binary())) << "tavoro is not built at " << Binary();
  ::Tavoro::Test::TempDir data;
  // Both starts get the same folder, with dates one day apart, so the second finds whatever the
  // first one saved.
  const StartRun first = Start(data.path(), "2027-01-05", "first-start.txt");
  // An ASSERT, because the second start proves nothing on a profile whose first start failed.
  ASSERT_EQ(first.code, 0) << "every continue tap found its button\n" << first.output;
  EXPECT_TRUE(Has(first, "Complete Load AnimIntro")) << first.output;
  EXPECT_TRUE(Has(first, "Load Level 1")) << first.output;
  EXPECT_FALSE(Has(first, "First scene Boot does not exist yet"));
  // The loading popup marks the later start, so seeing it here would mean the first start took the
  // wrong path.
  EXPECT_FALSE(Has(first, "Awake LoadingPopup"));

  const StartRun second = Start(data.path(), "2027-01-06", "later-start.txt");
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_FALSE(Has(second, "Complete Load AnimIntro")) << "the intro plays once";
  EXPECT_TRUE(Has(second, "Awake LoadingPopup")) << second.output;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "loading.png"));
  // What the log must say depends on whether the assets hold Home.json: with it no load may fail,
  // without it the failure must name Home. The exit code has to be 0 in both cases.
  const bool home = std::filesystem::exists(::Tavoro::Test::Harness::DefaultAssets() / "Scenes" / "Home.json");
  if (home)
    EXPECT_FALSE(Has(second, "cannot be loaded")) << second.output;
  else
    EXPECT_TRUE(Has(second, "Scene Home cannot be loaded")) << second.output;
}

}  // namespace
}  // namespace Tavoro
