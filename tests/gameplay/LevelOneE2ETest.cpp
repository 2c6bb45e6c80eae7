/*
 * Plays the first level from an empty profile to the win message, using screen taps and the
 * shipped assets. The tutorial hand leads: each tap must land on the tile it points at, and the
 * tap moves it to the next.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "messages/Messages.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// A new player's first level on the shipped content, played by taps on the screen.
TEST(GameplayLevelOne, ANewPlayerTapsTheKeyWordAndReachesTheWinScreen) {
  ::Tavoro::Test::Harness h;
  GameData::ResetForTests();
  int wins = 0;
  auto winSub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
  Vec3 handAt{};
  int handMoves = 0;
  auto handSub = MessageBus::Default().Receive<TutorialHandMessage>([&](const TutorialHandMessage& m) {
    // Messages that put the hand away are skipped, so the count covers only the times it points at
    // something.
    if (!m.complete) handAt = m.pos, ++handMoves;
  });
  ASSERT_NE(h.Load("Gameplay"), nullptr);
  auto* gm = h.world().FindObjectOfType<GameplayManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->currentLevel, 1);
  // Gives the entry animation up to 600 frames, and stops as soon as the board is ready.
  for (int i = 0; i < 60 * 10 && !gm->BoardReady(); ++i) h.Frames(1);
  ASSERT_TRUE(gm->BoardReady()) << "the HUD's entry animation never reported";
  ASSERT_TRUE(GameData::Instance().Tutorials().tutorialPlay.playingTut());

  const std::string key = gm->mainWord;
  ASSERT_FALSE(key.empty());
  for (size_t k = 0; k < key.size(); ++k) {
    // The lesson keeps the stored order, which lists the key word's letters first.
    const std::string path = "Canvas/Board/PickLetterBox" + std::to_string(k);
    auto* tile = h.Find(path);
    ASSERT_NE(tile, nullptr) << path;
    EXPECT_NEAR(handAt.x, tile->transform().position().x, 1) << "the hand points at the tile to tap";
    ASSERT_TRUE(h.Tap(path)) << "tap on " << path;
    // Lets the tap take effect and the hand move before the next tile is compared with it.
    h.Frames(2);
  }
  EXPECT_TRUE(h.Logged("Complete Level"));
  EXPECT_TRUE(GameData::Instance().Tutorials().tutorialPlay.Complete);
  // The level counts as complete right after the last tap, but the win message comes later, so up
  // to 1800 frames are allowed.
  for (int i = 0; i < 60 * 30 && wins == 0; ++i) h.Frames(1);
  EXPECT_EQ(wins, 1);
  // One pointing per letter: the first comes before any tap and the last tap adds none, so a
  // three-letter word gives three.
  EXPECT_EQ(handMoves, static_cast<int>(key.size()));
}

}  // namespace
}  // namespace Tavoro
