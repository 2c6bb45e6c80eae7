// The real `tavoro` executable with the settings and free-coins popups and the desktop social
// network in each of its --social modes: what a press leaves behind shows in the next run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::GameProcess;
using ::Tavoro::Test::TempDir;

// The exit code expected from a run whose script taps a node that is not there or not active.
constexpr int kNoSuchActiveNode = 3;

// Holds the raw wait status of a run, which needs code() before it can be compared with an exit
// code.
struct GameRun {
  int status = 0;
  std::string output;
  // A process that did not exit by itself, for example one ended by a signal, gives -1, so a crash
  // cannot pass for the exit code 0.
  int code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// One headless run of the popups' scene on a fixed date with a script of `lines`.
GameRun Play(const TempDir& data, const std::string& social, const std::vector<std::string>& lines) {
  const auto script = data.path() / "script.txt";
  {
    // The inner block closes the stream, so the whole script is on disk before the game starts.
    std::ofstream out(script);
    for (const auto& l : lines) out << l << "\n";
    // Without a final quit the script would not end the game, and Wait below relies on the process
    // ending.
    out << "quit\n";
  }
  GameProcess game({"--headless", "--fixed-step", "--window", "270x480", "--assets", ::Tavoro::Test::Harness::DefaultAssets().string(), "--data-dir",
                    data.path().string(), "--date", "2026-05-04", "--scene", "SocialPopupsTest", "--social", social, "--script", script.string()});
  GameRun run;
  // The output is taken after Wait, once the process has written everything.
  run.status = game.Wait();
  run.output = game.output();
  return run;
}

// A file that cannot be opened gives an empty text, so a search in it finds nothing and the check
// fails there.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The three runs share one data directory and one date, so each meets what the one before has
// saved. The same script fails to share, then shares, then no longer finds the button to press.
TEST(SocialPopupsE2E, AFailedShareLeavesTheOfferAndASuccessfulOneTakesItForTheDay) {
  TempDir data;
  const std::vector<std::string> share = {"wait 0.3", "tap Canvas/BtnOpenFreeCoins", "wait 0.6", "tap Canvas/FreeCoinPopup/Panel/ShareRow/BtnShare", "wait 1.5"};

  const GameRun failed = Play(data, "fail", share);
  ASSERT_EQ(failed.code(), 0) << failed.output;
  EXPECT_NE(failed.output.find("ShareLink Error: the desktop social network is set to fail"), std::string::npos) << failed.output;

  const GameRun shared = Play(data, "ok", share);
  ASSERT_EQ(shared.code(), 0) << "the offer is still there after a failed share\n" << shared.output;
  EXPECT_NE(shared.output.find("ShareLink success!"), std::string::npos) << shared.output;

  const GameRun again = Play(data, "ok", share);
  // The exit code comes from the tap on BtnShare, which ends the script early because the row is
  // no longer offered.
  EXPECT_EQ(again.code(), kNoSuchActiveNode) << "the same day the share offer is gone\n" << again.output;
  EXPECT_NE(Read(data.path() / "analytics.jsonl").find("freecoin_btt_share_day_"), std::string::npos);
}

TEST(SocialPopupsE2E, TheLoginButtonOpensTheMakersPageInEveryMode) {
  for (const char* social : {"ok", "cancel", "fail"}) {
    // A fresh directory for each mode keeps a login from one run out of the next.
    TempDir data;
    const GameRun run = Play(data, social, {"wait 0.3", "tap Canvas/BtnOpenSettings", "wait 0.6", "tap Canvas/SettingPopup/Panel/BtnFacebook", "wait 3.5"});
    ASSERT_EQ(run.code(), 0) << social << "\n" << run.output;
    size_t opened = 0;
    // Counts the log lines instead of looking for one, so a page opened twice fails the test just
    // as an unopened one does.
    for (size_t at = run.output.find("Open URL https://social."); at != std::string::npos; at = run.output.find("Open URL https://social.", at + 1)) ++opened;
    EXPECT_EQ(opened, 1u) << social << "\n" << run.output;
  }
}

}  // namespace
}  // namespace Tavoro
