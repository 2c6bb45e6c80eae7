#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "story/AnimCompleteStory.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

AnimCompleteStory* Playing(World& world, bool background) {
  for (auto* story : world.FindObjectsOfType<AnimCompleteStory>(true))
    if (story->Plays(background)) return story;
  return nullptr;
}

// Level 1 on the shipped content: the place plays behind the board, the Hero's story plays after
// the key word, and its dialog line grants the five bombs before the win screen.
TEST(StoryLevelOne, ThePlacePlaysBehindTheBoardAndTheStoryGrantsFiveBombs) {
  ::Tavoro::Test::Harness h;
  GameData::ResetForTests();
  int wins = 0;
  auto winSub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
  std::vector<RecievedItemMessage> rewards;
  auto rewardSub = MessageBus::Default().Receive<RecievedItemMessage>([&](const RecievedItemMessage& m) {
    // The win popup's chest pays rewards of its own later on.
    if (wins == 0) rewards.push_back(m);
  });
  std::vector<std::string> lines;
  auto lineSub = MessageBus::Default().Receive<ShowPopupAnimMessage>([&](const ShowPopupAnimMessage& m) { lines.push_back(m.content); });

  ASSERT_NE(h.Load("Gameplay"), nullptr);
  auto* gm = h.world().FindObjectOfType<GameplayManager>();
  ASSERT_NE(gm, nullptr);
  for (int i = 0; i < 60 * 10 && !gm->BoardReady(); ++i) h.Frames(1);
  ASSERT_TRUE(gm->BoardReady());
  // The story's lines are read on a worker while the level shows, not in the story's first frame.
  for (int i = 0; i < 60 * 3 && !h.Logged("Story lines read ahead"); ++i) {
    h.Frames(1);
    h.world().scheduler().WaitForWorkers();
  }
  EXPECT_TRUE(h.Logged("Story lines read ahead"));

  AnimCompleteStory* place = Playing(h.world(), true);
  ASSERT_NE(place, nullptr) << "no background scene behind the board";
  EXPECT_EQ(place->gameObject()->name(), "AnimMiniStory1_Home");
  EXPECT_EQ(place->nameAnim, "scenebackground");
  EXPECT_FALSE(place->nameBg.empty()) << "the scene's clip shows its place picture";
  const int bombs = GameData::Instance().Bomb().Value();

  const std::string key = gm->mainWord;
  for (size_t k = 0; k < key.size(); ++k) {
    ASSERT_TRUE(h.Tap("Canvas/Board/PickLetterBox" + std::to_string(k)));
    h.Frames(2);
  }
  AnimCompleteStory* story = nullptr;
  for (int i = 0; i < 60 * 5 && !story; ++i) {
    h.Frames(1);
    story = Playing(h.world(), false);
  }
  ASSERT_NE(story, nullptr) << "no story after the key word";
  EXPECT_EQ(story->gameObject()->name(), "AnimMiniStoryWithSkin_Hero");
  EXPECT_EQ(story->skeletonComponent->skin(), "casual");
  EXPECT_EQ(story->nameBg, place->nameBg) << "the story plays in front of the level's place";

  for (int i = 0; i < 60 * 30 && wins == 0; ++i) h.Frames(1);
  EXPECT_EQ(wins, 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "You have completed the correct word and received 5 bombs"), lines.end());
  // The popup host may hand a reward on again once it has made the popup; the popup shows it once.
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards[0].TypeReceiveItem, ItemType::BOMB);
  EXPECT_EQ(rewards[0].number, 5);
  h.Seconds(10);
  EXPECT_EQ(h.LogCount("RecievedItemMessage"), 1);
  EXPECT_EQ(GameData::Instance().Bomb().Value(), bombs + 5) << "the received-item popup pays the bombs once";
  for (const char* line : {"Story template", "No story object plays", "cannot play", "is missing", "has not ended"})
    EXPECT_FALSE(h.Logged(line)) << line;
}

}  // namespace
}  // namespace Tavoro
