/*
 * Plays the daily puzzle from start to end through taps on the running game: from the home screen
 * to the calendar popup, through the puzzle board and back to the popup with its result. The
 * fixture prepares a profile past the tutorials with the previous day solved, and the test follows
 * what changes, namely the streak, the calendar marks and the coins. It also checks what must not
 * change: level progress, rage points and the count of wins. A second test checks that the button
 * stays locked while the first play tutorial is unfinished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DailyPuzzleRecord.h"
#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/DailyPuzzle.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/SelectLetterBox.h"
#include "messages/Messages.h"
#include "screens/HomePopup.h"
#include "screens/ScreenTransition.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"
#include "tests/support/PastTheTutorials.h"

namespace Tavoro {
namespace {

constexpr const char* kPopup = "CanvasPopup/DailyPuzzlePopup";

// A player past the tutorials, with yesterday's puzzle solved, plays today's from the home
// screen by taps and comes back to a longer streak.
class DailyPuzzleFromHome : public ::testing::Test {
 protected:
  // The harness has to exist before the profile is prepared, and the profile before yesterday is
  // recorded in its store. With 9 March solved and 10 March as today, the streak starts at one
  // day.
  void SetUp() override {
    h = std::make_unique<::Tavoro::Test::Harness>();
    ::Tavoro::Test::StartPastTheTutorials(*h, clock);
    DailyPuzzleRecord(GameData::Instance().Store()).MarkSolved({2027, 3, 9});
  }
  // The harness goes first, so the game is gone before its services are replaced by an empty set.
  void TearDown() override {
    h.reset();
    InstallGameServices({});
  }
  // Waits for a change of screen to finish, then gives the workers some more rounds. The short
  // wait at the start lets a switch begin, and the limit of 900 rounds makes a stuck switch fail
  // the test rather than hang it.
  void Settle() {
    h->Seconds(0.1);
    for (int i = 0; i < 900 && ScreenTransition::Registered() && ScreenTransition::Registered()->IsSwitching(); ++i) h->SettleWorkers();
    for (int i = 0; i < 36; ++i) h->SettleWorkers();
  }
  // A missing object counts as inactive, so a false result does not prove that the path exists.
  bool Active(const std::string& path) {
    GameObject* n = h->Find(path);
    return n && n->activeInHierarchy();
  }
  // When there is no label, the returned text names the path, so a failed comparison shows which
  // object was missing.
  std::string TextOf(const std::string& path) {
    GameObject* n = h->Find(path);
    auto* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no label at " + path + ">";
  }
  LocalClock clock;
  std::unique_ptr<::Tavoro::Test::Harness> h;
};

TEST_F(DailyPuzzleFromHome, TodaysPuzzleIsPlayedByTapsAndMarkedOnTheCalendar) {
  auto& g = GameData::Instance();
  const int coins = g.Coin().Value();
  const int rage = g.RagePoint()->CurrentRagePointConfig().Value().currentRagePoint;
  int wins = 0;
  // Counting begins before the home screen loads, so the zero expected at the end covers the whole
  // trip.
  auto winSub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(0.5);
  ASSERT_FALSE(Active(kPopup)) << "the popup waits for its button";
  ASSERT_TRUE(h->Tap("Canvas/BtnDaily"));
  h->Seconds(0.6);
  ASSERT_TRUE(Active(kPopup));
  EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/MonthTitle"), "March 2027");
  EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/StreakRow/Streak"), "1 day streak");
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/Days/Day9/Solved"));
  EXPECT_FALSE(Active(std::string(kPopup) + "/Panel/Days/Day10/Solved"));
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/Days/Day10/Today"));
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/Days/Day31"));
  EXPECT_FALSE(Active(std::string(kPopup) + "/Panel/SolvedBadge"));

  ASSERT_TRUE(h->Tap(std::string(kPopup) + "/Panel/BtnPlay"));
  Settle();
  GameplayManager* gm = nullptr;
  // The manager appears only once the gameplay scene is up, so it is looked up again on each
  // frame, for at most 600 frames.
  for (int i = 0; i < 600 && !(gm && gm->BoardReady()); ++i) {
    gm = h->world().FindObjectOfType<GameplayManager>();
    h->Frames(1);
  }
  ASSERT_TRUE(gm && gm->BoardReady());
  ASSERT_TRUE(gm->PlaysGivenBoard());
  // The board is worked out again from the date alone, and its key word must match the one in
  // play.
  const auto today = DailyPuzzle::BoardFor({2027, 3, 10});
  ASSERT_TRUE(today);
  const std::string key = gm->mainWord;
  EXPECT_EQ(key, today->GetMainKeyWord()->word);
  ASSERT_TRUE(gm->gameplayUI && gm->gameplayUI->level);
  EXPECT_EQ(gm->gameplayUI->level->text, "Daily Mar 10");

  // Taps the key word letter by letter. Each time it takes the first tile with that letter that
  // can still be clicked, so a letter that occurs twice needs a second tile. An empty path means
  // that none was left.
  for (char letter : key) {
    std::string path;
    for (auto* tile : gm->pickLetterBoxs)
      if (tile->Letter() == std::string(1, letter) && tile->CanClickObject()) {
        path = "Canvas/Board/" + tile->gameObject()->name();
        break;
      }
    ASSERT_FALSE(path.empty()) << "no tile left for " << letter;
    ASSERT_TRUE(h->Tap(path)) << path;
    h->Frames(2);
  }
  EXPECT_TRUE(h->Logged("Complete Level"));
  // The correct effect, the board's exit, then the way home.
  for (int i = 0; i < 60 * 20 && !h->world().GetSceneByName("Home"); ++i) h->Frames(1);
  Settle();
  ASSERT_NE(h->world().GetSceneByName("Home"), nullptr);
  EXPECT_EQ(h->world().GetSceneByName("Gameplay"), nullptr);
  h->Seconds(0.6);

  EXPECT_TRUE(Active(kPopup)) << "the popup opens by itself on the result";
  EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/StreakRow/Streak"), "2 day streak");
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/Days/Day10/Solved"));
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/SolvedBadge"));
  EXPECT_FALSE(Active(std::string(kPopup) + "/Panel/BtnPlay"));
  EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Reward"), "+50 coins! Come back tomorrow");
  // Coins are compared with the amount noted before the puzzle, so the reward must have been paid
  // exactly once.
  EXPECT_EQ(g.Coin().Value(), coins + DailyPuzzle::kReward);
  EXPECT_EQ(g.CurrentLevelPlay().Value(), 57) << "the daily puzzle is no level";
  EXPECT_EQ(g.HighestLevelPass(), 57);
  EXPECT_FALSE(h->Logged("Swtich to next level"));
  EXPECT_EQ(wins, 0) << "no win popup, no chest";
  EXPECT_EQ(g.RagePoint()->CurrentRagePointConfig().Value().currentRagePoint, rage) << "no rage points";

  // Closed and opened again on the same day: solved, nothing more to play.
  ASSERT_TRUE(h->Tap(std::string(kPopup) + "/BtnClose"));
  h->Seconds(0.5);
  EXPECT_FALSE(Active(kPopup));
  ASSERT_TRUE(h->Tap("Canvas/BtnDaily"));
  h->Seconds(0.6);
  EXPECT_TRUE(Active(std::string(kPopup) + "/Panel/SolvedBadge"));
  // The reward line with "+50 coins!" belongs to the return from the puzzle. Opening the popup by
  // hand later that day shows only the invitation for tomorrow.
  EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Reward"), "Come back tomorrow for a new puzzle");
}

TEST_F(DailyPuzzleFromHome, TheButtonWaitsForTheFirstPlayTutorial) {
  // The tutorial is marked unfinished before the home screen loads, so the screen is built with
  // the button already locked.
  GameData::Instance().Tutorials().tutorialPlay.Complete = false;
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(0.5);
  EXPECT_TRUE(Active("Canvas/BtnDaily/Lock"));
  // The tap itself still lands on the locked button; what must not follow is the popup.
  ASSERT_TRUE(h->Tap("Canvas/BtnDaily"));
  h->Seconds(0.6);
  EXPECT_FALSE(Active(kPopup));
}

}  // namespace
}  // namespace Tavoro
