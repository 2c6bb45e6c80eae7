// What the gameplay screen tells the helpers that play on their own (the autoplayer), which know
// the board only through this answer and the tiles' nodes.
#include <cctype>
#include <optional>

#include "engine/ui/UiComponents.h"
#include "tests/gameplay/BoardFixture.h"

namespace Tavoro::GameplayTest {
namespace {

using BoardState = BoardTest;

// Publishes the question and returns whatever was answered before Publish came back, because the
// subscription lasts no longer than this call. An empty optional means that nobody answered.
std::optional<BoardStateMessage> Ask() {
  std::optional<BoardStateMessage> answer;
  auto sub = MessageBus::Default().Receive<BoardStateMessage>([&](const BoardStateMessage& m) { answer = m; });
  MessageBus::Default().Publish(AskBoardStateMessage{});
  return answer;
}

TEST_F(BoardState, TheAnswerFollowsTheRowAndNamesTheLevelsWords) {
  Start(3);
  auto before = Ask();
  ASSERT_TRUE(before.has_value());
  EXPECT_FALSE(before->ready) << "the entry animation has not reported yet";
  EXPECT_EQ(before->level, 3);
  EXPECT_EQ(before->keyWord, "ring");
  EXPECT_EQ(before->words, (std::vector<std::string>{"ring", "grin", "brag"}));

  Ready();
  auto ready = Ask();
  ASSERT_TRUE(ready.has_value());
  EXPECT_TRUE(ready->ready);
  EXPECT_FALSE(ready->animating);
  EXPECT_EQ(ready->lettersInRow, 0);
  EXPECT_EQ(ready->board, before->board) << "the same board";

  // Level 3 starts without hints or placed letters, so two taps on shown tiles bring the count
  // from 0 to 2.
  Type("ri");
  EXPECT_EQ(Ask()->lettersInRow, 2);
  // A tap on a filled slot takes the row back to it.
  Slot(1)->OnClick();
  // Compared with the board's own counter instead of a fixed number, so it checks that answer and
  // board agree.
  EXPECT_EQ(Ask()->lettersInRow, gm->currentLetterAnswer);

  gm->ShufflePositionPickLetter();
  EXPECT_TRUE(Ask()->animating);
  // The extra tenth of a second carries the clock past the end of the flight.
  h->Seconds(gm->durationAnimShuffle + 0.1);
  EXPECT_FALSE(Ask()->animating);
}

TEST_F(BoardState, TheTilesShowTheirLettersUnderTheNamesThePlayerLooksFor) {
  Start(3);
  Ready();
  for (size_t i = 0; i < gm->pickLetterBoxs.size(); ++i) {
    GameObject* node = Tile(i)->gameObject();
    EXPECT_EQ(node->name(), "PickLetterBox" + std::to_string(i));
    GameObject* label = node->Find("Face/Letter");
    ASSERT_NE(label, nullptr) << i;
    ASSERT_NE(label->GetComponent<Text>(), nullptr) << i;
    // Letter() is lower case in the test levels while the label is upper case, so a tile holding
    // "r" must show "R".
    EXPECT_EQ(label->GetComponent<Text>()->text, std::string(1, static_cast<char>(std::toupper(Tile(i)->Letter()[0])))) << i;
  }
}

TEST_F(BoardState, EveryNewBoardAnswersAsAnotherOneAndAGoneBoardIsSilent) {
  Start(3);
  const int first = Ask()->board;
  // Destroying the harness takes the scene's board with it, but the default bus can still be
  // asked.
  h.reset();
  EXPECT_FALSE(Ask().has_value()) << "no board, no answer";
  Start(6);
  auto second = Ask();
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->board, first);
  EXPECT_EQ(second->keyWord, "milk");
}

}  // namespace
}  // namespace Tavoro::GameplayTest
