/*
 * Covers the three lessons for new players: letters on level 1, then bomb and hint on level 2.
 * Each test starts a board with chosen tutorial progress, attaches recorders, reports the screen
 * as ready and then compares the hand, text and dialog messages with the lesson's state. While a
 * lesson runs, tiles and slots carry a tutorial flag that makes them ignore input, and the
 * keyboard obeys the same flag. Recorders are attached before the board is ready, because the
 * first hand and text messages are sent at that point.
 */
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayUI.h"
#include "tests/gameplay/BoardFixture.h"

namespace Tavoro::GameplayTest {
namespace {

using Lessons = BoardTest;

TEST_F(Lessons, ALaterLevelWithTheLetterLessonNeverFinishedPlaysFreelyAndFinishesIt) {
  // A store that lost the lesson's record while keeping the level: no lesson runs, and no tap
  // may be held back for a hand that never comes.
  Start(3, Tuts::None);
  Recorder<TutorialHandMessage> hand;
  Ready();
  auto& tut = GameData::Instance().Tutorials();
  EXPECT_FALSE(tut.tutorialPlay.playingTut());
  // Stops one letter short of "ring", so the flags are read while the level is still open.
  Type("rin");
  for (auto* t : gm->pickLetterBoxs) EXPECT_FALSE(t->tutorial) << t->Letter();
  Type("g");
  EXPECT_TRUE(h->Logged("Complete Level"));
  EXPECT_TRUE(tut.tutorialPlay.Complete) << "solving a level teaches the letter lesson's point";
  // Messages that hide the hand are allowed; one that points somewhere would fail.
  for (const auto& m : hand.got) EXPECT_TRUE(m.complete) << "no hand points anywhere";
}

TEST_F(Lessons, TheLetterLessonWalksTheHandAlongTheKeyWord) {
  Start(1, Tuts::None);
  Recorder<TutorialHandMessage> hand;
  Recorder<ShowPopupTutorialMessage> text;
  Recorder<ShowDialogMessage> dialog;
  Ready();
  auto& tut = GameData::Instance().Tutorials();
  ASSERT_TRUE(tut.tutorialPlay.playingTut());
  ASSERT_EQ(text.count(), 1u);
  EXPECT_EQ(text.got[0].content, "Select Letter To Answer Box");
  // Reads the position at the time of the call, so the hand is compared with where the tile stands
  // now.
  auto at = [&](size_t i) { return Tile(i)->transform().position(); };
  ASSERT_EQ(hand.count(), 1u);
  EXPECT_FALSE(hand.got[0].complete);
  EXPECT_NEAR(hand.got[0].pos.x, at(0).x, 1e-3);
  // Tile 0 is left out because the hand is on it; the other three, including the decoy x, are
  // locked.
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Tile(i)->tutorial) << "only the tile under the hand takes a tap";
  for (auto* s : gm->answerLetterBoxes) EXPECT_TRUE(s->tutorial);

  Tile(3)->OnClick();  // x: locked
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  Tile(0)->OnClick();  // c
  // The tap on c moves the hand to a and unlocks that tile within the same call, so no frames are
  // needed in between.
  EXPECT_NEAR(hand.got.back().pos.x, at(1).x, 1e-3);
  EXPECT_FALSE(Tile(1)->tutorial);
  Slot(0)->OnClick();
  EXPECT_EQ(Slot(0)->Letter(), "c") << "slots stay locked during the lesson";
  Tile(1)->OnClick();  // a
  EXPECT_NEAR(hand.got.back().pos.x, at(2).x, 1e-3);
  Tile(2)->OnClick();  // t
  EXPECT_TRUE(hand.got.back().complete) << "the last letter hides the hand";
  EXPECT_TRUE(h->Logged("Complete Level"));
  EXPECT_TRUE(tut.tutorialPlay.Complete);
  EXPECT_FALSE(tut.tutorialPlay.playingTut());
  ASSERT_EQ(dialog.count(), 1u);
  EXPECT_TRUE(dialog.got[0].hasTut);
  // Empty content takes the lesson's text off the screen.
  EXPECT_EQ(text.got.back().content, "");
}

TEST_F(Lessons, ReplayingLevelOneAfterTheLessonShowsNoHand) {
  Start(1, Tuts::AllDone);
  Recorder<TutorialHandMessage> hand;
  Ready();
  EXPECT_EQ(hand.count(), 0u);
  EXPECT_FALSE(GameData::Instance().Tutorials().isPlayingTut());
}

TEST_F(Lessons, LevelTwoTeachesTheBombAndThenTheHint) {
  // Three bombs pay for both lessons: one press ends the bomb lesson and one the hint lesson,
  // which leaves 1 at the end.
  Start(2, Tuts::LetterDone, [](GameData& gd) { gd.Bomb().SetValue(3); });
  Recorder<ShowPopupTutorialMessage> text;
  Recorder<TutorialHandMessage> hand;
  Recorder<ShowDialogMessage> dialog;
  // Reports just the bomb button's part of the entry animation, which is enough to make the board
  // ready on this level.
  Report("In", TypeCompleteGamplayUIAnim::BombBtn);
  h->Frames(2);
  ASSERT_TRUE(gm->BoardReady()) << "the bomb lesson waits for the bomb button's part";
  auto& tut = GameData::Instance().Tutorials();
  ASSERT_TRUE(tut.tutorialUseBomb.playingTut());
  EXPECT_EQ(text.got.back().content, "Use Bomb To Remove Some Letter");
  ASSERT_NE(gm->gameplayUI, nullptr);
  ASSERT_NE(gm->gameplayUI->btnBomb, nullptr);
  ASSERT_NE(gm->gameplayUI->btnAds, nullptr);
  ASSERT_NE(gm->gameplayUI->btnSpin, nullptr);
  EXPECT_NEAR(hand.got.back().pos.x, gm->gameplayUI->btnBomb->transform().position().x, 1e-3);
  EXPECT_TRUE(gm->gameplayUI->btnBomb->activeSelf());
  EXPECT_FALSE(gm->gameplayUI->btnAds->activeSelf()) << "the lesson hides the other offers";
  EXPECT_FALSE(gm->gameplayUI->btnSpin->activeSelf());
  // No tile takes a tap here, since the lesson is about the button.
  for (auto* t : gm->pickLetterBoxs) EXPECT_TRUE(t->tutorial);

  MessageBus::Default().Publish(BombMessage{});
  EXPECT_TRUE(tut.tutorialUseBomb.Complete);
  EXPECT_TRUE(h->Logged("tutorialUseHint True"));
  EXPECT_TRUE(h->Logged("Start tutorialUseHint"));
  EXPECT_TRUE(tut.tutorialUseHint.playingTut()) << "the press that ends the bomb lesson starts the hint lesson";
  EXPECT_FALSE(tut.tutorialUseHint.Complete);
  EXPECT_EQ(text.got.back().content, "Use Hint To Show Correct Letter");
  // The closing dialog must wait until the hint lesson is over too, so none has come yet.
  EXPECT_EQ(dialog.count(), 0u);

  h->Seconds(1.0);
  // The same message as before now ends the hint lesson: which lesson a press completes depends on
  // the one running.
  MessageBus::Default().Publish(BombMessage{});
  EXPECT_TRUE(tut.tutorialUseHint.Complete);
  EXPECT_FALSE(tut.isPlayingTut());
  ASSERT_EQ(dialog.count(), 1u);
  EXPECT_TRUE(hand.got.back().complete);
  EXPECT_EQ(text.got.back().content, "");
  // Both lessons are done, so the locks on tiles and slots have to be gone or the level could not
  // be played.
  for (auto* t : gm->pickLetterBoxs) EXPECT_FALSE(t->tutorial);
  for (auto* s : gm->answerLetterBoxes) EXPECT_FALSE(s->tutorial);
  EXPECT_EQ(GameData::Instance().Bomb().Value(), 1);
}

TEST_F(Lessons, ABombLessonPressThatCannotBePaidKeepsTheLessonRunning) {
  // With no bomb in stock and only 60 coins the press cannot be paid for, so it must not count as
  // the lesson's step.
  Start(2, Tuts::LetterDone, [](GameData& gd) {
    gd.Bomb().SetValue(0);
    gd.Coin().SetValue(60);
  });
  Recorder<ShowShopMessage> shop;
  Recorder<TutorialHandMessage> hand;
  Report("In", TypeCompleteGamplayUIAnim::BombBtn);
  h->Frames(2);
  MessageBus::Default().Publish(BombMessage{});
  EXPECT_EQ(shop.count(), 2u) << "the press opens the shop (the host hands its first message on to the shop it makes)";
  auto& tut = GameData::Instance().Tutorials();
  EXPECT_TRUE(tut.tutorialUseBomb.playingTut());
  EXPECT_FALSE(tut.tutorialUseBomb.Complete);
  ASSERT_GE(hand.count(), 1u);
  EXPECT_FALSE(hand.got.back().complete) << "the hand stays on the bomb button";
}

TEST_F(Lessons, KeyboardGoesThroughTheSameLocks) {
  Start(1, Tuts::None);
  Ready();
  // The return value tells whether a tile took the letter.
  EXPECT_FALSE(UiInput::TextInput("a")) << "a is locked while the hand points at c";
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  // An upper-case key matches the lower-case tile.
  EXPECT_TRUE(UiInput::TextInput("C"));
  EXPECT_EQ(Slot(0)->Letter(), "c");
  UiInput::Key("Backspace");
  EXPECT_EQ(Slot(0)->Letter(), "c") << "slots are locked during the lesson";

  // A second board in the same test, this time with no lesson running, shows that the same keys
  // work once nothing is locked.
  Start(3);
  Ready();
  UiInput::TextInput("r");
  UiInput::TextInput("i");
  // Takes back the last letter placed, the i, and leaves r in the row with the count at 1.
  UiInput::Key("Backspace");
  EXPECT_EQ(Row(), "r");
  EXPECT_EQ(gm->currentLetterAnswer, 1);
  // Space sets the board animating but leaves r in place. The letters typed straight after it are
  // still accepted and complete "ring".
  UiInput::Key("Space");
  EXPECT_TRUE(gm->isAnimating);
  UiInput::TextInput("i");
  UiInput::TextInput("n");
  UiInput::TextInput("g");
  EXPECT_TRUE(h->Logged("Complete Level"));
}

}  // namespace
}  // namespace Tavoro::GameplayTest
