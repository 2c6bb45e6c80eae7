/*
 * Types words on boards and follows what judging does with them: a wrong word, an extra word and
 * the key word each have their own timeline. Tests start a level, type letters and step the time
 * to just before and just after a deadline, then look at the row, the tiles and the effect lock.
 * For the key word the test takes the HUD's place and reports the exit animation as finished.
 * After that the win message is due, at once or when a story has ended.
 */
#include "story/AnimCompleteStory.h"
#include "tests/gameplay/BoardFixture.h"

namespace Tavoro::GameplayTest {
namespace {

using Judging = BoardTest;

// Reads the flag off the first tile and lets it speak for the whole pool. The pool must not be
// empty, since front() on an empty list is undefined.
bool Locked(GameplayManager* gm) { return gm->pickLetterBoxs.front()->animEffect; }

TEST_F(Judging, TheFourthLetterOfAFourLetterWordJudgesAtOnce) {
  Start(3);
  Ready();
  Type("rin");
  EXPECT_EQ(gm->currentLetterAnswer, 3);
  // This log line appears once a full row has been judged wrong, so its absence shows that three
  // letters are not judged yet.
  EXPECT_FALSE(h->Logged("SAI ROI"));
  EXPECT_TRUE(Slot(3)->CaretRunning());
  Type("b");
  EXPECT_TRUE(h->Logged("SAI ROI"));
  // Only tiles still in the pool are checked; CanClickObject() is already false for those lying in
  // the row.
  for (auto* t : gm->pickLetterBoxs)
    if (t->CanClickObject()) EXPECT_FALSE(t->canClick) << "a full row takes no more letters";
}

TEST_F(Judging, WrongWordTimeline) {
  Start(3);
  Ready();
  Type("gnir");
  EXPECT_TRUE(h->Logged("SAI ROI"));
  EXPECT_EQ(Slot(0)->CurrentLook(), Slot(0)->hasTxtWrong);
  EXPECT_TRUE(Locked(gm));
  // The steps add up to 1.45, 1.55, 1.95 and 2.05 s, which is 50 ms on either side of each of the
  // two deadlines.
  h->Seconds(1.45);
  // Seven tiles less the four in the row.
  EXPECT_EQ(ShownTiles(), 3) << "used tiles stay out until 1500 ms";
  EXPECT_EQ(Row(), "gnir");
  h->Seconds(0.1);
  EXPECT_EQ(ShownTiles(), 7) << "used tiles back at 1500 ms";
  EXPECT_EQ(Row(), "") << "row emptied at 1500 ms";
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  EXPECT_TRUE(gm->selectingLetterBoxes.empty());
  EXPECT_TRUE(Locked(gm));
  h->Seconds(0.4);
  EXPECT_TRUE(Locked(gm)) << "lock holds until 2000 ms";
  h->Seconds(0.1);
  EXPECT_FALSE(Locked(gm));
  EXPECT_EQ(Slot(0)->CurrentLook(), Slot(0)->emptyText);
  for (auto* t : gm->pickLetterBoxs) EXPECT_TRUE(t->canClick);
}

TEST_F(Judging, ExtraWordTimelineRemovesUsedDecoysAndBringsKeyLettersBack) {
  Start(3);
  Ready();
  Recorder<EffectExtraUIMessage> flying;
  // The pool holds the key's r, i, n and g and the decoys b, a and c. "brag" uses two letters of
  // each kind, so one word shows both outcomes.
  Type("brag");
  EXPECT_TRUE(h->Logged("Find Extra Word"));
  EXPECT_EQ(Slot(0)->CurrentLook(), Slot(0)->hasTxtExtra);
  EXPECT_TRUE(Locked(gm));
  EXPECT_EQ(flying.count(), 1u);
  // The checks fall at 0.95, 1.05, 1.55, 2.45 and 2.55 s. The used tiles are settled at 1 s, the
  // row is empty by 1.55 s and the lock goes at 2.5 s.
  h->Seconds(0.95);
  EXPECT_EQ(gm->selectingLetterBoxes.size(), 4u) << "nothing comes back before 1000 ms";
  h->Seconds(0.1);
  EXPECT_TRUE(gm->selectingLetterBoxes.empty());
  for (auto* t : gm->pickLetterBoxs) {
    if (t->Letter() == "r" || t->Letter() == "g") EXPECT_TRUE(t->CanClickObject()) << t->Letter();
    if (t->Letter() == "b" || t->Letter() == "a") EXPECT_TRUE(t->disableByExtraWord) << t->Letter();
    if (t->Letter() == "c") EXPECT_FALSE(t->disableByExtraWord) << "an unused decoy stays";
  }
  EXPECT_EQ(gm->currentLetterAnswer, 4) << "row still full at 1000 ms";
  h->Seconds(0.5);
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  EXPECT_EQ(Row(), "");
  h->Seconds(0.9);
  EXPECT_TRUE(Locked(gm)) << "lock holds until 2500 ms";
  h->Seconds(0.1);
  EXPECT_FALSE(Locked(gm));
  EXPECT_EQ(Slot(0)->CurrentLook(), Slot(0)->emptyText);
  h->Seconds(1.0);
  for (auto* t : gm->pickLetterBoxs)
    if (t->disableByExtraWord) EXPECT_FALSE(t->CanClickObject()) << "removed decoys leave the pool";
}

TEST_F(Judging, AnExtraWordIsCountedOnce) {
  Start(3);
  Ready();
  Recorder<EffectExtraUIMessage> flying;
  auto extra = GameData::Instance().ExtraWordData();
  ASSERT_TRUE(extra);
  const int before = extra->ListExtraWordIsFound().Value().currentNumberExtra();
  Type("grin");
  // Waits out the 2.5 s lock, or the second word would not be accepted.
  h->Seconds(2.6);
  // "grin" is spelled from the key's own letters, so no tile was removed and the same word can be
  // typed again.
  Type("grin");
  h->Seconds(2.6);
  EXPECT_EQ(h->LogCount("Find Extra Word"), 2) << "effects play both times";
  EXPECT_EQ(flying.count(), 1u);
  EXPECT_EQ(extra->ListExtraWordIsFound().Value().currentNumberExtra(), before + 1);
  EXPECT_EQ(gm->extraWordInCurrentLevel, std::vector<std::string>{"grin"});
}

TEST_F(Judging, AnExtraWordFoundInAnEarlierLevelDoesNotFlyOrCount) {
  Start(3, Tuts::AllDone, [](GameData& gd) { gd.ExtraWordData()->AddNewExtra("grin"); });
  Ready();
  Recorder<EffectExtraUIMessage> flying;
  // Read after the level was started with "grin" already found, so the count includes whatever
  // that added.
  const int before = GameData::Instance().ExtraWordData()->ListExtraWordIsFound().Value().currentNumberExtra();
  Type("grin");
  EXPECT_TRUE(h->Logged("Find Extra Word"));
  EXPECT_EQ(flying.count(), 0u);
  EXPECT_EQ(GameData::Instance().ExtraWordData()->ListExtraWordIsFound().Value().currentNumberExtra(), before);
}

TEST_F(Judging, TakingBackASlotReturnsItAndEveryLetterAfterIt) {
  Start(4);  // stone: five slots
  Ready();
  Type("ston");
  // A copy in typing order, because gm's own list shrinks as letters are taken back.
  std::vector<SelectLetterBox*> used = gm->selectingLetterBoxes;
  ASSERT_EQ(used.size(), 4u);
  // Of "ston" only the s before the tapped slot stays. The t, o and n go back to the pool, and the
  // next letter typed lands in slot 1.
  Slot(1)->OnClick();
  EXPECT_EQ(gm->currentLetterAnswer, 1);
  EXPECT_EQ(Slot(0)->Letter(), "s");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Slot(i)->Letter(), "") << i;
  EXPECT_FALSE(used[0]->CanClickObject()) << "the first letter stays in the row";
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(used[i]->CanClickObject()) << "tile " << i << " is back";
  EXPECT_EQ(gm->selectingLetterBoxes.size(), 1u);
  EXPECT_TRUE(Slot(1)->CaretRunning());
  Type("e");
  EXPECT_EQ(Slot(1)->Letter(), "e");
  EXPECT_EQ(gm->selectingLetterBoxes.size(), 2u);
  Slot(0)->OnClick();
  EXPECT_EQ(gm->currentLetterAnswer, 0);
  EXPECT_TRUE(gm->selectingLetterBoxes.empty());
  EXPECT_EQ(ShownTiles(), 15);
  EXPECT_TRUE(Slot(0)->showHint) << "a hinted slot shows its hint again";
}

TEST_F(Judging, EveryWrongWordFromTheThirdDrawsAttention) {
  Start(3);
  Ready();
  Recorder<WrongManyTimesMessage> attention;
  for (int i = 0; i < 4; ++i) {
    Type("gnir");
    // Outlasts the 2 s lock of a wrong word, so the next one can be typed.
    h->Seconds(2.1);
  }
  EXPECT_EQ(gm->countWrongAnswer, 4);
  // Four wrong words give two messages, from the third and the fourth. The count is not reset in
  // between.
  ASSERT_EQ(attention.count(), 2u);
  EXPECT_TRUE(attention.got[0].enableAnim);
}

TEST_F(Judging, AWrongWordVibratesOnlyWhenTheSettingIsOn) {
  Start(3, Tuts::AllDone, [](GameData& gd) { gd.Vibrate().SetValue(false); });
  Ready();
  Type("gnir");
  EXPECT_FALSE(h->Logged("Vibrate"));
  Start(3, Tuts::AllDone, [](GameData& gd) { gd.Vibrate().SetValue(true); });
  Ready();
  Type("gnir");
  EXPECT_TRUE(h->Logged("Vibrate"));
}

// The key word: correct effect, the HUD's exit, then the win screen (or the story first).
class KeyWord : public BoardTest {
 protected:
  // Made anew by each Solve, so the count covers that solve alone.
  std::unique_ptr<Recorder<WinMessage>> wins;
  // Types the key word and plays the HUD's part in the exit. No "Out" may be sent by 3.4 s and
  // exactly one by 3.6 s. BombBtn is reported first to show that it does not finish the level; the
  // GamePlay report does. On return the win or the story is already under way, and the caller
  // checks which.
  void Solve(const std::string& word) {
    wins = std::make_unique<Recorder<WinMessage>>();
    Type(word);
    EXPECT_TRUE(h->Logged("Complete Level"));
    h->Seconds(3.4);
    EXPECT_EQ(std::count_if(ui.begin(), ui.end(), [](auto& m) { return m.trigger == "Out"; }), 0) << "the slots' effect is 3.5 s";
    h->Seconds(0.2);
    EXPECT_EQ(std::count_if(ui.begin(), ui.end(), [](auto& m) { return m.trigger == "Out"; }), 1) << "one Out for all slots";
    Report("Out", TypeCompleteGamplayUIAnim::BombBtn);
    h->Frames(2);
    EXPECT_EQ(wins->count(), 0u) << "only the board part ends the exit";
    Report("Out", TypeCompleteGamplayUIAnim::GamePlay);
    h->Frames(2);
  }
};

TEST_F(KeyWord, WithoutAStoryTheWinScreenFollowsTheExit) {
  Start(3);
  Ready();
  Solve("ring");
  EXPECT_EQ(wins->count(), 1u);
  // The win does not move the level number by itself; it is still 3 here.
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 3);
  EXPECT_TRUE(GameData::Instance().ChapterData()->GetLevelWorDataBy(3)->Complete);
  EXPECT_EQ(Row(), "ring") << "the row is not emptied";
  Slot(0)->OnClick();
  EXPECT_EQ(Row(), "ring") << "solved slots refuse taps";
}

TEST_F(KeyWord, AFirstSolveAddsRagePointsAndAReplayDoesNot) {
  Start(3);
  Ready();
  auto rage = GameData::Instance().RagePoint();
  ASSERT_TRUE(rage);
  // A copy, so the solve cannot change the values it is compared with.
  const auto before = rage->CurrentRagePointConfig().Value();
  Solve("ring");
  EXPECT_EQ(rage->CurrentRagePointConfig().Value().currentRagePoint, before.currentRagePoint + 10);
  EXPECT_EQ(rage->CurrentRagePointConfig().Value().indexRagePoint, before.indexRagePoint);

  Start(3, Tuts::AllDone, [](GameData& gd) {
    // Going up to level 6 and back to 3 turns level 3 into one already passed, which makes the
    // next solve a replay.
    gd.CurrentLevelPlay().SetValue(6);
    gd.CurrentLevelPlay().SetValue(3);
  });
  Ready();
  const int replay = GameData::Instance().RagePoint()->CurrentRagePointConfig().Value().currentRagePoint;
  Solve("ring");
  EXPECT_EQ(GameData::Instance().RagePoint()->CurrentRagePointConfig().Value().currentRagePoint, replay);
}

TEST_F(KeyWord, AStoryOnTheSameScreenPlaysWithoutATransitionAndItsEndWins) {
  Start(7);
  Ready();
  Recorder<AnimStoryMessage> stories;
  Solve("dog");
  ASSERT_EQ(stories.count(), 1u);
  EXPECT_TRUE(stories.got[0].hasAnim);
  EXPECT_EQ(stories.got[0].nameAnim, "AnimMiniStory0_Family-hug");
  EXPECT_EQ(wins->count(), 0u);
  // The test ends the story by calling its callback, and the win message waits for exactly that.
  stories.got[0].cbCompleteAnim();
  EXPECT_EQ(wins->count(), 1u);
}

TEST_F(KeyWord, AStoryOnItsOwnScreenWaitsForTheCover) {
  Start(8);
  Ready();
  Recorder<AnimStoryMessage> stories;
  Solve("sun");
  auto* overlay = ScreenTransition::Registered();
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->IsCovered()) << "the cover takes its time to come in";
  EXPECT_EQ(stories.count(), 0u) << "the story waits for the cover";
  // Finishes the cover by hand and does not wait for its animation. The story message must follow
  // within three frames.
  overlay->CompleteEnd();
  h->Frames(3);
  ASSERT_EQ(stories.count(), 1u);
  EXPECT_EQ(stories.got[0].nameAnim, "AnimMiniStory1_Home-wave");
  stories.got[0].cbCompleteAnim();
  EXPECT_EQ(wins->count(), 1u);
}

TEST_F(KeyWord, AStoryWithNobodyToPlayItStillReachesTheWinScreen) {
  Start(7);
  Ready();
  // The shipped templates would play it; without their objects nothing would call the win back.
  for (auto* story : h->world().FindObjectsOfType<AnimCompleteStory>(true)) GameObject::Destroy(story->gameObject());
  h->Frames(1);
  Solve("dog");
  EXPECT_TRUE(h->Logged("No story object plays"));
  // Nobody is left to call cbCompleteAnim, so the win has to come without it.
  EXPECT_EQ(wins->count(), 1u);
}

TEST_F(KeyWord, AStoryThatPlaysReachesTheWinScreenOnceItEnds) {
  Start(7);
  Ready();
  Solve("dog");
  EXPECT_FALSE(h->Logged("No story object plays"));
  EXPECT_EQ(wins->count(), 0u) << "the story plays first";
  // Long enough for the story to finish by itself, since nothing in this test calls its callback.
  h->Seconds(12);
  EXPECT_EQ(wins->count(), 1u);
  h->Seconds(12);
  EXPECT_EQ(wins->count(), 1u) << "the story's rest loop does not end it again";
}

}  // namespace
}  // namespace Tavoro::GameplayTest
