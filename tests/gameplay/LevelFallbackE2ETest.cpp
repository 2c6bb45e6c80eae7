/*
 * Starts the gameplay scene on a copy of the assets whose level files have been damaged or
 * removed. With one bad level the player is moved on to the next and the log names the fault once;
 * with no levels the screen reports it and the world is marked as failed. The assets are changed
 * before the harness starts on them, and the profile is reset before the scene loads.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct BrokenLevelOne {
  const char* name;
  const char* file;  // nullptr: no file at all
  // The text expected in the log after the file's name, matched as written.
  const char* rule;
};

class NewPlayerLevelOne : public ::testing::TestWithParam<BrokenLevelOne> {};

// A new player whose first level is broken starts on the next one instead of a dead board.
TEST_P(NewPlayerLevelOne, IsPassedOverForLevelTwoWithOneLine) {
  const auto& c = GetParam();
  ::Tavoro::Test::AssetTree assets;
  if (c.file)
    assets.Write("Lvls/Level1.json", c.file);
  else
    assets.Remove("Lvls/Level1.json");
  ::Tavoro::Test::Harness h(assets.path());
  GameData::ResetForTests();
  ASSERT_NE(h.Load("Gameplay"), nullptr);
  auto* gm = h.world().FindObjectOfType<GameplayManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->currentLevel, 2);
  EXPECT_EQ(h.LogCount(std::string("Lvls/Level1 cannot be played: ") + c.rule), 1);
  EXPECT_EQ(h.Errors().size(), 1u) << "one line names the file and the rule";
  EXPECT_EQ(gm->mainWord, "bag");
  // The profile moves on as well, not just the board, so the stored level and the played level
  // agree.
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 2);
  EXPECT_FALSE(h.world().HasFailed());
}

// Each case expects its own rule and no second error. The two-letter tile also leaves a pool that
// cannot spell "jam" from single tiles, yet the tile rule is the one reported. Tiles are counted
// from 1 in the message, so "am" at index 1 is tile 2. The names become test names, so they may
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Broken, NewPlayerLevelOne,
    ::testing::Values(
        BrokenLevelOne{"Missing", nullptr, "the file is missing"}, BrokenLevelOne{"Empty", "", "the file is empty"},
        BrokenLevelOne{"Corrupt", R"({"words": [)", "the file is not a level record"},
        BrokenLevelOne{"NoKeyWord", R"({"words": [{"mainKeyWord": false, "word": "jam"}], "arrayLetters": ["j", "a", "m"]})",
                       "it has no key word"},
        BrokenLevelOne{"SixteenTiles",
                       R"({"words": [{"mainKeyWord": true, "word": "jam"}],
                           "arrayLetters": ["j","a","m","b","c","d","e","f","g","h","i","k","l","n","o","p"]})",
                       "it has 16 tiles, more than 15"},
        BrokenLevelOne{"TwoLetterTile", R"({"words": [{"mainKeyWord": true, "word": "jam"}], "arrayLetters": ["j", "am", "x"]})",
                       "tile 2 (\"am\") is not one letter a-z"},
        BrokenLevelOne{"PoolCannotSpell", R"({"words": [{"mainKeyWord": true, "word": "jam"}], "arrayLetters": ["j", "a", "x"]})",
                       "the pool cannot spell the key word \"jam\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoPlayableLevel, TheScreenSaysSoAndTheRunFails) {
  ::Tavoro::Test::AssetTree assets;
  assets.Remove("Lvls");
  ::Tavoro::Test::Harness h(assets.path());
  GameData::ResetForTests();
  std::vector<std::string> shown;
  // Subscribed before the load, so a message sent while the scene starts is not missed.
  auto sub = MessageBus::Default().Receive<ShowPopupTutorialMessage>([&](const ShowPopupTutorialMessage& m) { shown.push_back(m.content); });
  ASSERT_NE(h.Load("Gameplay"), nullptr);
  h.Seconds(3);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("No level can be played"), std::string::npos) << shown.back();
  EXPECT_TRUE(h.world().HasFailed());
  // An upper bound, not an exact count: the search may log several levels but must stop early.
  EXPECT_LE(h.Errors().size(), 13u) << "a missing folder does not flood the log";
}

}  // namespace
}  // namespace Tavoro
