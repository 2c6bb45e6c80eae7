// Runs the real `tavoro` executable headless, as CI and a developer would.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::TempDir;

using Result = Test::ShellResult;
std::filesystem::path Binary() { return Test::GameBinary(); }

// A run that hangs is killed and fails with 124 instead of stalling the suite; one that hangs
// while it shuts down no longer hears the polite signal, so it is killed outright 10 s later.
Result RunTavoro(const std::string& args) {
  return Test::RunShell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 10 120 '" + Binary().string() + "' " + args);
}

std::string Common(const TempDir& data) {
  return "--headless --fixed-step --window 540x960 --assets '" + Test::Harness::DefaultAssets().string() + "' --data-dir '" + data.path().string() + "' ";
}

// Pixels of a PNG as 0xRRGGBB, row by row.
std::vector<uint32_t> Pixels(const std::filesystem::path& file, int& w, int& h) {
  std::vector<uint32_t> out;
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  w = s->w;
  h = s->h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF);
  SDL_FreeSurface(s);
  return out;
}

class TavoroBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests are built with the game, so a missing executable is a broken build, not a skip.
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "tavoro is not built at " << Binary();
  }
  void Script(const std::string& text) { std::ofstream(data.path() / "script.txt") << text; }
  std::string ScriptArg() const { return "--script '" + (data.path() / "script.txt").string() + "' "; }
  TempDir data;
};

TEST_F(TavoroBinary, DrawsTheTestSceneAndATapChangesTheScreenshot) {
  const auto before = data.path() / "before.png", after = data.path() / "after.png";
  Script("frames 10\nscreenshot " + before.string() + "\ntap Canvas/Button\nframes 2\nscreenshot " + after.string() + "\nquit\n");
  const Result r = RunTavoro(Common(data) + "--scene PlatformTest " + ScriptArg());
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("first frame at"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("PlatformTestToggle tapped 1 times"), std::string::npos) << r.output;
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const auto a = Pixels(before, w, h), b = Pixels(after, w2, h2);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  ASSERT_EQ(a.size(), b.size());
  // The swatch beside the button turns from red to green; the count label changes too.
  auto at = [&](const std::vector<uint32_t>& px, float cx, float cy) { return px[static_cast<int>(480 - cy / 2) * w + static_cast<int>(270 + cx / 2)]; };
  EXPECT_EQ(at(a, 250, -610), 0xF25555u);
  EXPECT_NE(at(b, 250, -610), 0xF25555u);
  size_t changed = 0, changedOutsideTester = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      ++changed;
      const int y = static_cast<int>(i) / w;
      // The swatch, the button and the label sit low on the screen; the sparkles beside them
      // (which move between the shots) fly no higher than canvas y -160.
      if (y < 480 + 160 / 2) ++changedOutsideTester;
    }
  EXPECT_GT(changed, 2000u);
  EXPECT_EQ(changedOutsideTester, 0u) << "only the tapped part of the screen changes";
}

TEST_F(TavoroBinary, SecondsAndScreenshotOptionsWriteAPngAndExitZero) {
  const auto shot = data.path() / "shot.png";
  const Result r = RunTavoro(Common(data) + "--scene PlatformTest --seconds 0.5 --seed 7 --date 2026-12-31 --screenshot '" + shot.string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("after 30 frames"), std::string::npos) << r.output;
  int w = 0, h = 0;
  EXPECT_EQ(Pixels(shot, w, h).size(), 540u * 960u);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "tavoro.log"));
}

// A real window (on SDL's offscreen driver) takes its icon once the first frame is up; an icon
// that is missing or not a picture only costs the system's default icon.
TEST_F(TavoroBinary, AWindowRunTakesItsIconOrGoesOnWithoutIt) {
  namespace fs = std::filesystem;
  const fs::path real = ::Tavoro::Test::Harness::DefaultAssets();
  struct Case {
    const char* name;
    const char* icon;  // nullptr: no icon file at all
    bool warned;
  } cases[] = {{"the game's own", "", false}, {"missing", nullptr, true}, {"not a picture", "<svg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir assets, run;
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "Image") fs::create_symlink(e.path(), assets.path() / e.path().filename());
    fs::create_directories(assets.path() / "Image" / "app");
    for (auto& e : fs::directory_iterator(real / "Image"))
      if (e.path().filename() != "app") fs::create_symlink(e.path(), assets.path() / "Image" / e.path().filename());
    const fs::path icon = assets.path() / "Image" / "app" / "icon.svg";
    if (c.icon && !*c.icon) fs::copy_file(real / "Image" / "app" / "icon.svg", icon);
    else if (c.icon) std::ofstream(icon) << c.icon;
    // SDL_image keeps the 16 bytes of an SVG it cannot parse, and only the slow unwinder sees
    // through SDL's allocator to the library the game's suppression names. That unwinder cannot
    // run the whole game: on its many threads libunwind's lock was left held and the run hung. So
    // that one run goes without the leak check, which the other two keep.
    const std::string leaks = c.icon && *c.icon ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    const Result r = ::Tavoro::Test::RunShell(leaks + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 10 120 '" + Binary().string() +
                                              "' --fixed-step --window 270x480 --frames 3 --assets '" + assets.path().string() +
                                              "' --data-dir '" + run.path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Window 270x480 opened"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Window icon") != std::string::npos, c.warned) << r.output;
  }
}

TEST_F(TavoroBinary, TappingAMissingOrInactiveNodeExitsWithThree) {
  for (const char* path : {"Canvas/NoSuchButton", "Nowhere", "Canvas/Button/Label/Deeper"}) {
    Script(std::string("frames 2\ntap ") + path + "\nquit\n");
    const Result r = RunTavoro(Common(data) + "--scene PlatformTest " + ScriptArg());
    EXPECT_EQ(r.code, 3) << path << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string("tap ") + path), std::string::npos) << r.output;
  }
}

TEST_F(TavoroBinary, BadOptionsAndScriptsStopBeforeAnythingRunsWithTwo) {
  // Each mistake exits 2 and names the option and its range in plain numbers.
  const std::pair<std::string, std::string> cases[] = {
      {"--no-such-option", "no-such-option"},
      {"--window big", "--window wants WIDTHxHEIGHT in pixels (64..8192)"},
      {"--date 2026-02-30", "--date"},
      {"--frames -3", "--frames: wants a whole number of frames from 0 to 5184000"},
      {"--frames abc", "--frames: wants a whole number of frames from 0 to 5184000"},
      {"--seconds -1", "--seconds: wants a number of seconds from 0 to 86400"},
      {"--seconds", "--seconds"},
      {"--seed 4294967296", "--seed: wants a whole number from 0 to 4294967295"},
      {"--seed -1", "--seed: wants a whole number from 0 to 4294967295"},
      {"--autoplay 0", "--autoplay: wants a whole number of levels from 1 to 100000"},
      {"--ads maybe", "--ads: wants ready, notready, watched, skipped or fail"},
      {"--script '" + data.path().string() + "'", "is a folder"},
  };
  for (auto& [args, mention] : cases) {
    const Result r = RunTavoro(Common(data) + args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(mention), std::string::npos) << args << "\n" << r.output;
    EXPECT_EQ(r.output.find("e+308"), std::string::npos) << args;
  }
  const std::pair<std::string, std::string> scripts[] = {
      {"frames 1\nfly away\n", "line 2"},
      {"wait 3601\n", "from 0 to 3600"},
      {"frames 216001\n", "from 0 to 216000"},
      {"key Nope\n", "unknown key name \"Nope\""},
  };
  for (auto& [text, mention] : scripts) {
    Script(text);
    const Result r = RunTavoro(Common(data) + "--scene PlatformTest " + ScriptArg());
    EXPECT_EQ(r.code, 2) << text << r.output;
    EXPECT_NE(r.output.find(mention), std::string::npos) << text << r.output;
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "tavoro.log")) << "nothing ran, not even the log";
  const Result missing = RunTavoro(Common(data) + "--scene NoSuchScene --frames 1");
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
}

TEST_F(TavoroBinary, AHeadlessScriptRunEndsWithItsScript) {
  // Each of these once ran for ever; the run's timeout turns a hang into a failure here.
  const std::pair<std::string, long> cases[] = {
      {"", 0}, {"# nothing but a comment\n\n", 0}, {"wait 0.5\n", 30}, {"frames 12\n", 12}, {"key Escape\nframes 3\n", 3},
  };
  for (auto& [text, frames] : cases) {
    Script(text);
    const Result r = RunTavoro(Common(data) + "--scene PlatformTest " + ScriptArg());
    EXPECT_EQ(r.code, 0) << text << r.output;
    EXPECT_NE(r.output.find("after " + std::to_string(frames) + " frames"), std::string::npos) << text << r.output;
  }
}

TEST_F(TavoroBinary, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const std::string nowhere = (data.path() / "file").string();
  std::ofstream(nowhere) << "a file where a folder should be";
  Script("frames 2\nscreenshot " + nowhere + "/shot.png\nquit\n");
  const Result r = RunTavoro(Common(data) + "--scene PlatformTest " + ScriptArg());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
  const Result option = RunTavoro(Common(data) + "--scene PlatformTest --frames 2 --screenshot '" + nowhere + "/end.png'");
  EXPECT_EQ(option.code, 1) << option.output;
}

TEST_F(TavoroBinary, ProfileCommandsRunWithoutAWindowAndExitWithTheirCodes) {
  // A player's real profile: the game from its first start (boot and intro), then a level played
  // to its win and the next one.
  const Result started = RunTavoro(Common(data) + "--seconds 8");
  ASSERT_EQ(started.code, 0) << started.output;
  const Result played = RunTavoro(Common(data) + "--scene Gameplay --autoplay 1 --ads watched");
  ASSERT_EQ(played.code, 0) << played.output;
  TempDir other, files;
  const std::string file = (files.path() / "my profile.json").string();
  // No display at all: a command that opened a window would fail here.
  auto command = [](const TempDir& dir, const std::string& args) {
    return Tavoro::Test::RunShell("SDL_VIDEODRIVER=no-such-driver timeout -k 10 60 '" + Binary().string() + "' --data-dir '" + dir.path().string() + "' " + args);
  };
  const Result exported = command(data, "--export-profile '" + file + "'");
  ASSERT_EQ(exported.code, 0) << exported.output;
  EXPECT_NE(exported.output.find("Exported"), std::string::npos) << exported.output;
  EXPECT_EQ(exported.output.find("note:"), std::string::npos) << "every key the game wrote is one an import takes: " << exported.output;
  EXPECT_EQ(exported.output.find("first frame at"), std::string::npos) << exported.output;

  const Result imported = command(other, "--import-profile '" + file + "'");
  ASSERT_EQ(imported.code, 0) << imported.output;
  EXPECT_NE(imported.output.find("--restore-backup"), std::string::npos) << imported.output;
  const Result again = command(other, "--export-profile '" + (files.path() / "again.json").string() + "'");
  ASSERT_EQ(again.code, 0) << again.output;
  std::ifstream a(file), b(files.path() / "again.json");
  std::stringstream sa, sb;
  sa << a.rdbuf();
  sb << b.rdbuf();
  EXPECT_EQ(sa.str(), sb.str()) << "the imported profile holds exactly what was exported";

  const Result restored = command(other, "--restore-backup");
  EXPECT_EQ(restored.code, 0) << restored.output;
  TempDir empty;
  const Result noBackup = command(empty, "--restore-backup");
  EXPECT_EQ(noBackup.code, 2) << noBackup.output;
  EXPECT_NE(noBackup.output.find("No backup to restore"), std::string::npos) << noBackup.output;

  std::ofstream(files.path() / "bad.json") << R"({"format": "tavoro-profile", "version": 1, "values": {"Coin": -3}})";
  const Result bad = command(other, "--import-profile '" + (files.path() / "bad.json").string() + "'");
  EXPECT_EQ(bad.code, 2) << bad.output;
  EXPECT_NE(bad.output.find("\"Coin\": must be a whole number from 0"), std::string::npos) << bad.output;

  const std::string mistakes[] = {"--export-profile", "--import-profile", "--export-profile a.json --import-profile b.json",
                                  "--import-profile a.json --restore-backup"};
  for (const auto& args : mistakes) {
    const Result r = command(empty, args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
  }
}

}  // namespace
}  // namespace Tavoro
