#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The game as a player past the tutorials leaves it, on a real store in its own folder.
class WonLevel : public ::testing::Test {
 protected:
  void Open(int level) {
    h = std::make_unique<::Tavoro::Test::Harness>();
    GameData::ResetForTests(SqlitePreferenceStore::Open(data.path()));
    auto& profile = GameData::Instance();
    if (level > 0) {
      profile.Tutorials().tutorialPlay.Complete = true;
      profile.Tutorials().tutorialUseBomb.Complete = true;
      profile.Tutorials().tutorialUseHint.Complete = true;
      profile.CurrentLevelPlay().SetValue(level);
    }
    ASSERT_NE(h->Load("Gameplay"), nullptr);
    gm = h->world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 600 && !gm->BoardReady(); ++i) h->Frames(1);
    ASSERT_TRUE(gm->BoardReady());
  }
  // Types the key word on the keyboard and waits for the win popup.
  void Solve() {
    int wins = 0;
    auto sub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
    for (char c : gm->mainWord) UiInput::TextInput(std::string(1, c));
    for (int i = 0; i < 60 * 30 && wins == 0; ++i) h->Frames(1);
    ASSERT_EQ(wins, 1);
  }
  // What a process that starts after a kill finds in the store.
  int Stored(const char* key) { return SqlitePreferenceStore::Open(data.path())->GetInt(key, -1); }
  std::string StoredText(const char* key) { return SqlitePreferenceStore::Open(data.path())->GetString(key, ""); }
  // The game is killed: nothing more is written.
  void Kill() {
    h.reset();
    GameData::ResetForTests();
  }
  void TearDown() override { Kill(); }

  ::Tavoro::Test::TempDir data;
  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameplayManager* gm = nullptr;
};

TEST_F(WonLevel, IsStoredAsWonBeforeNextSoAKillNeitherReplaysNorRepaysIt) {
  Open(4);
  Solve();
  // Killed while the story or the win popup plays: the store already knows.
  const std::string rage = StoredText("RagePoint");
  Kill();
  EXPECT_EQ(Stored("highestLevelPass"), 5);
  EXPECT_EQ(Stored("currentLevelPlay"), 4) << "Next still moves the current level on";
  EXPECT_NE(rage.find("\"currentRagePoint\":10"), std::string::npos) << rage;

  // The level is no longer the frontier, so solving it again pays nothing.
  Open(0);
  EXPECT_EQ(gm->currentLevel, 4);
  EXPECT_EQ(GameData::Instance().HighestLevelPass(), 5);
  Solve();
  EXPECT_EQ(StoredText("RagePoint"), rage);
}

TEST_F(WonLevel, NextMovesOnAndKeepsTheStoreConsistent) {
  Open(4);
  Solve();
  h->Seconds(4);
  ASSERT_TRUE(h->Tap("CanvasPopup/WinPopup/Panel/BtnNext"));
  h->Seconds(3);
  EXPECT_EQ(Stored("currentLevelPlay"), 5);
  EXPECT_EQ(Stored("highestLevelPass"), 5);
  EXPECT_EQ(h->world().FindObjectOfType<GameplayManager>()->currentLevel, 5);
}

// Solving the last level leads to the every-level-solved screen, with no error on the way.
TEST_F(WonLevel, TheLastLevelEndsOnTheGameCompleteScreen) {
  Open(1);
  const int last = GameData::Instance().ChapterData()->LastLevel();
  Kill();
  Open(last);
  Solve();
  h->Seconds(4);
  ASSERT_TRUE(h->Tap("CanvasPopup/WinPopup/Panel/BtnNext"));
  h->Seconds(4);
  EXPECT_TRUE(h->Find("CanvasPopup/GameCompletePopup")->activeInHierarchy());
  EXPECT_EQ(Stored("currentLevelPlay"), last + 1);
  EXPECT_EQ(Stored("highestLevelPass"), last + 1);
  for (const auto& c : GameData::Instance().ChapterData()->chapters) EXPECT_TRUE(c.Complete) << c.nameChapter;
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
  EXPECT_TRUE(h->Tap("CanvasPopup/GameCompletePopup/Panel/BtnHome")) << "a way home";
}

}  // namespace
}  // namespace Tavoro
