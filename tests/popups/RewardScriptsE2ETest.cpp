// The scripts under scripts/ played by the real `tavoro` executable headless: the wheel, the shop
// and the daily gift opened from the screens that open them, as a developer replays them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/GameData.h"
#include "data/SpinRewardData.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::TempDir;

using Result = Test::ShellResult;
std::filesystem::path Binary() { return Test::GameBinary(); }

// Profile writes a player into the store under data, Run plays a script on that store in a process
// of its own, and Stored reads back what the run has saved. The two directories last for one test,
// so several runs in a test share the same player.
class RewardScripts : public ::testing::Test {
 protected:
  // Without this check a missing executable would show up only as a failed shell command in each
  // test.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "tavoro is not built at " << Binary();
  }
  // A player past the tutorials on level 3 with this stock.
  void Profile(int coins, int bombs) {
    ::Tavoro::Test::Harness h;
    // The store is opened in the directory that Run later passes as --data-dir, which is how the
    // executable comes to see these values.
    GameData::ResetForTests(SqlitePreferenceStore::Open(data.path()));
    auto& p = GameData::Instance();
    p.Tutorials().tutorialPlay.Complete = true;
    p.Tutorials().tutorialUseBomb.Complete = true;
    p.Tutorials().tutorialUseHint.Complete = true;
    p.CurrentLevelPlay().SetValue(3);
    p.Coin().SetValue(coins);
    p.Bomb().SetValue(bombs);
    p.Store().SetInt("PlayIntro", 1);
    h.Frames(3);
    // The instance working on data.path() is replaced before the executable opens the same
    // directory.
    GameData::ResetForTests();
  }
  // Copies the script into the out directory with @OUT@ replaced by the screenshot directory, then
  // runs the executable on the copy. Stored may be called once this returns.
  Result Run(const std::string& script, const std::string& args) {
    std::ifstream in(std::filesystem::path(TAVORO_SOURCE_DIR) / "tests/popups/scripts" / script);
    std::stringstream text;
    text << in.rdbuf();
    // TAVORO_SHOTS_DIR keeps the screenshots for a look after the run.
    const char* keep = std::getenv("TAVORO_SHOTS_DIR");
    // An unset variable and an empty one are treated alike: both send the screenshots to the
    // temporary directory, which goes away with the fixture.
    const std::string shots = keep && *keep ? std::string(keep) : out.path().string();
    const std::string body = std::regex_replace(text.str(), std::regex("@OUT@"), shots);
    const auto file = out.path() / script;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell command reads it.
    std::ofstream(file) << body;
    // The SDL drivers let the game run with neither a display nor a sound device. Paths are quoted
    // so that spaces in them survive the shell, while args stays unquoted because it holds several
    // options that the shell must split.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + Binary().string() +
                            "' --headless --fixed-step --window 540x960 --assets '" + ::Tavoro::Test::Harness::DefaultAssets().string() +
                            "' --data-dir '" + data.path().string() + "' --script '" + file.string() + "' " + args;
    return ::Tavoro::Test::RunShell(cmd);
  }
  // A key that was never stored gives -1, which keeps it apart from a stored 0.
  int Stored(const char* key) { return SqlitePreferenceStore::Open(data.path())->GetInt(key, -1); }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after the last match, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The angle of every "Reward" line, in order.
  static std::vector<std::string> Rewards(const std::string& text) {
    std::vector<std::string> out;
    std::regex line("Reward ([0-9.]+)");
    // Only the digits and dots of the first group are kept, as text, so "Reward 137.5" gives
    // "137.5" and two runs can be compared without rounding.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) out.push_back((*it)[1]);
    return out;
  }
  TempDir data, out;
};

TEST_F(RewardScripts, TheHudsVideoForATurnPlaysTheWheelAndPaysTheSegmentItShows) {
  Profile(100, 3);
  const Result r = Run("hud_spin.txt", "--scene Gameplay --ads watched --seed 4");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("cannot make"), std::string::npos) << r.output;
  const auto rewards = Rewards(r.output);
  ASSERT_EQ(rewards.size(), 1u) << r.output;
  std::ifstream in(::Tavoro::Test::Harness::DefaultAssets() / "SpinRewardData.json");
  std::stringstream table;
  table << in.rdbuf();
  const auto spin = SpinRewardData::Parse(table.str());
  // A segment spans 60 degrees and the cast drops the fraction, so an angle of 137.5 gives 2.29
  // and thus segment 2. An index beyond the table makes at() throw, which fails the test.
  const auto& s = spin->spinReward.at(static_cast<size_t>(std::stof(rewards[0]) / 60));
  if (s.itemType == ItemType::COIN) {
    // The expected stock is what Profile stored plus the amount of the segment. Anything that is
    // not a coin segment is expected to have paid bombs.
    EXPECT_EQ(Stored("Coin"), 100 + s.amount);
  } else {
    EXPECT_EQ(Stored("Bomb"), 3 + s.amount);
  }
}

TEST_F(RewardScripts, TheBoosterWithoutBombsAndSixtyCoinsLeadsToAThreeVideoSeriesWorthThreeHundred) {
  Profile(60, 0);
  const Result r = Run("booster_shop.txt", "--scene Gameplay --ads watched");
  ASSERT_EQ(r.code, 0) << r.output;
  // One message per watched video, and 60 + 3 * 100 = 360 coins in the store at the end.
  EXPECT_EQ(Count(r.output, "RecievedItemMessage"), 3) << r.output;
  EXPECT_EQ(Stored("Coin"), 360);
  EXPECT_EQ(Stored("Bomb"), 0);
}

TEST_F(RewardScripts, TheHudsCoinCounterOpensTheShopAndOneVideoPaysSixty) {
  Profile(100, 3);
  const Result r = Run("hud_shop.txt", "--scene Gameplay --ads watched");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(Stored("Coin"), 160);
}

// Plays the same script as the test before with another --ads mode, so the missing 60 coins come
// from skipping the video alone.
TEST_F(RewardScripts, ASkippedVideoInTheShopPaysNothing) {
  Profile(100, 3);
  const Result r = Run("hud_shop.txt", "--scene Gameplay --ads skipped");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(Stored("Coin"), 100);
}

TEST_F(RewardScripts, TheDailyGiftIsClaimedOnceADay) {
  // Profile is not called here, so the first run starts on an empty data directory.
  const Result r = Run("daily_claim.txt", "--scene RewardsTest --date 2026-03-10");
  ASSERT_EQ(r.code, 0) << r.output;
  // The day is stored as the day of the year counted from 1: 31 days of January + 28 of February +
  // 10 = 69.
  EXPECT_EQ(Stored("LastDayRecieveGift"), 69);
  EXPECT_EQ(Stored("LastYearRecieveGift"), 2026);
  EXPECT_EQ(Stored("DayGift1"), 1);
  EXPECT_EQ(Stored("Coin"), 200);
  EXPECT_NE(r.output.find("Wait New Day"), std::string::npos) << "a second calendar the same run stays shut";
  // The next day the second day is due.
  const Result next = Run("daily_claim.txt", "--scene RewardsTest --date 2026-03-11");
  ASSERT_EQ(next.code, 0) << next.output;
  EXPECT_EQ(Stored("DayGift2"), 1);
  EXPECT_EQ(Stored("Coin"), 300);
}

TEST_F(RewardScripts, TheSameSeedTurnsTheWheelToTheSameAngle) {
  std::vector<std::string> angles;
  for (const char* seed : {"5", "5", "6"}) {
    // Each run gets an emptied directory. Otherwise the second run would start from what the first
    // one saved, and the seed would not be the only thing that differs.
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    const Result r = Run("seed_spin.txt", std::string("--scene RewardsTest --date 2026-03-10 --seed ") + seed);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto rewards = Rewards(r.output);
    ASSERT_EQ(rewards.size(), 1u) << r.output;
    angles.push_back(rewards[0]);
  }
  EXPECT_EQ(angles[0], angles[1]);
  EXPECT_NE(angles[0], angles[2]) << "another seed, another turn";
}

}  // namespace
}  // namespace Tavoro
