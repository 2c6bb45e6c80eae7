/*
 * Drives single answer slots and pool tiles, made from their prefabs, through taps, hints, outcome
 * effects and removal. Each maker subscribes to the box's message stream and records what it
 * sends, so a refused tap shows up as an empty record. The effect lock is shared through the
 * default message bus, so tests that loop over cases publish it off before each round. Effects are
 * checked by moving the harness clock on and reading looks, scale and positions at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/SelectLetterBox.h"
#include "tests/gameplay/HudFixture.h"

namespace Tavoro::HudTest {
namespace {

class SlotTest : public HudFixture {
 protected:
  // Returns a slot that knows its letter but shows it empty, as at the start of a level. Messages
  // from every slot made here land in the same list, so a test that makes several clears it
  // between rounds.
  AnswerLetterBox* Slot(int id, const std::string& letter, bool hint = false) {
    auto* slot = Make("Prefabs/AnswerLetterBox")->GetComponent<AnswerLetterBox>();
    slot->IdBox(id);
    slot->SetLetter(letter, nullptr, hint);
    slot->HideLetter();
    AddTo(slot->CallbackMes().Subscribe([this](const LetterBoxMessage& m) { sent.push_back(m); }));
    return slot;
  }
  static bool Shown(Text* t) { return t->gameObject()->activeSelf(); }
  std::vector<LetterBoxMessage> sent;
};

TEST_F(SlotTest, TakingALetterBackShowsTheHintOnlyWhenItWasRevealed) {
  for (bool revealed : {false, true}) {
    SCOPED_TRACE(revealed ? "revealed hint" : "no hint");
    sent.clear();
    auto* slot = Slot(2, "k");
    if (revealed) slot->ShowHint();
    slot->ShowLetter("k");
    EXPECT_FALSE(Shown(slot->hint)) << "a placed letter covers the hint";
    EXPECT_EQ(slot->current->text, "K") << "letters show upper-case";
    EXPECT_EQ(slot->CurrentLook(), slot->hasText);
    // The tap sends the message and empties the slot; the hint underneath is checked after the
    // HideLetter call that follows.
    slot->OnClick();
    // Stops the test here if nothing was sent, since the next lines index the first message.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].IdBox(), 2);
    EXPECT_EQ(sent[0].Alphabet(), "k") << "the stream carries the letter as placed";
    EXPECT_EQ(slot->Letter(), "");
    EXPECT_FALSE(Shown(slot->current));
    EXPECT_EQ(slot->CurrentLook(), slot->emptyText);
    slot->HideLetter();
    EXPECT_EQ(Shown(slot->hint), revealed);
    EXPECT_EQ(slot->hint->text, "K");
  }
}

TEST_F(SlotTest, LockedOrEmptySlotsIgnoreTaps) {
  struct Case {
    const char* name;
    std::function<void(AnswerLetterBox*)> lock;
  };
  const std::vector<Case> cases = {
      {"empty slot", [](AnswerLetterBox* s) { s->HideLetter(); }},
      {"effect lock", [](AnswerLetterBox*) { MessageBus::Default().Publish(AnimEffectMessage{true}); }},
      {"tutorial", [](AnswerLetterBox* s) { s->SetTutorial(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifts the lock an earlier round may have left on, so each case is refused for its own
    // reason.
    MessageBus::Default().Publish(AnimEffectMessage{false});
    sent.clear();
    auto* slot = Slot(0, "a");
    slot->ShowLetter("a");
    // Runs after the letter is placed: the empty case has to take that letter away again, and the
    // others must block a slot that would otherwise answer.
    c.lock(slot);
    slot->OnClick();
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(SlotTest, AfterACorrectWordTapsStayIgnoredOnceTheLockIsLifted) {
  auto* slot = Slot(0, "a");
  slot->ShowLetter("a");
  slot->EffectCorrect();
  // Longer than the 3.5 s for which a correct word holds the lock, so the refusal below comes from
  // the solved slot and not from the lock.
  h->Seconds(4);
  ASSERT_FALSE(Locked());
  EXPECT_FALSE(slot->animEffect);
  slot->OnClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(slot->CurrentLook(), slot->hasTxtCorrect) << "the solved look stays";
}

// Each outcome: its look at once, the lock on at once, and the lock off at the given time.
struct OutcomeCase {
  const char* name;
  std::function<void(AnswerLetterBox*, int*)> run;
  // Seconds from the start of the effect.
  double lockOffAt;
  bool correctLookStays;
};

TEST_F(SlotTest, OutcomeEffectsShowTheirLookAndHoldTheLockForTheirTime) {
  const std::vector<OutcomeCase> cases = {
      {"correct", [](AnswerLetterBox* s, int* calls) { s->EffectCorrect([calls] { ++*calls; }); }, 3.5, true},
      {"extra", [](AnswerLetterBox* s, int*) { s->EffectExtra(); }, 2.5, false},
      {"wrong 1500 ms", [](AnswerLetterBox* s, int*) { s->EffectWrong(1500); }, 2.0, false},
      {"wrong 3000 ms", [](AnswerLetterBox* s, int*) { s->EffectWrong(3000); }, 3.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lockChanges.clear();
    auto* slot = Slot(0, "a");
    slot->ShowLetter("a");
    int calls = 0;
    const double t0 = Now();
    // Matched to the cases by position, so a case added, removed or moved above needs the same
    // change here.
    const std::shared_ptr<Sprite> looks[] = {slot->hasTxtCorrect, slot->hasTxtExtra, slot->hasTxtWrong, slot->hasTxtWrong};
    c.run(slot, &calls);
    // The index comes from the address of c, which works only while the loop takes it by
    // reference; a copy would not lie inside the vector.
    EXPECT_EQ(slot->CurrentLook(), looks[&c - cases.data()]);
    EXPECT_EQ(slot->current->color, slot->effectLetterColor) << "white letters on the coloured looks";
    ASSERT_EQ(lockChanges.size(), 1u);
    EXPECT_TRUE(lockChanges[0].second);
    // Looks 0.1 s before and 0.1 s after the expected moment: for 3.5 that is 3.4, still locked,
    // and 3.6, released. The recorded time then narrows it to 0.05 s.
    h->Seconds(c.lockOffAt - 0.1);
    EXPECT_TRUE(Locked()) << "still playing";
    h->Seconds(0.2);
    // Exactly one change on and one off; a second lock or a repeated release would also fail here.
    ASSERT_EQ(lockChanges.size(), 2u);
    EXPECT_NEAR(lockChanges[1].first - t0, c.lockOffAt, 0.05);
    EXPECT_EQ(slot->CurrentLook(), c.correctLookStays ? slot->hasTxtCorrect : slot->emptyText);
    EXPECT_EQ(calls, c.correctLookStays ? 1 : 0);
    EXPECT_EQ(slot->Letter(), "a") << "the effect leaves the letter for the controller to clear";
    EXPECT_EQ(slot->transform().localScale(), Vec3(1, 1, 1)) << "the pulse ends where it began";
  }
}

TEST_F(SlotTest, WrongWithAShortTimelinePulsesAtOnceAndALongOneWaits) {
  for (float ms : {1500.0f, 3000.0f}) {
    SCOPED_TRACE(ms);
    auto* slot = Slot(0, "a");
    slot->ShowLetter("a");
    h->Seconds(0.5);  // let the letter's pop settle
    slot->EffectWrong(ms);
    h->Seconds(0.3);
    // Any scale other than one means a pulse is under way. At 0.3 s that holds for the 1500 ms
    // effect; by 1.3 s that one has ended and the 3000 ms effect is pulsing.
    const bool pulsing = slot->transform().localScale() != Vec3(1, 1, 1);
    EXPECT_EQ(pulsing, ms == 1500.0f);
    h->Seconds(1.0);  // 1.3 s: the long one's pulse started at 1.0 s
    EXPECT_EQ(slot->transform().localScale() != Vec3(1, 1, 1), ms == 3000.0f);
  }
}

TEST_F(SlotTest, TheCorrectLightSweepsFromLeftToRightAfterThePulse) {
  auto* slot = Slot(0, "a");
  slot->ShowLetter("a");
  slot->EffectCorrect();
  h->Seconds(1.4);
  EXPECT_FALSE(slot->light->activeSelf()) << "the pulse comes first";
  EXPECT_FLOAT_EQ(slot->light->transform().localPosition().x, -300);
  float last = -300;
  // Eight steps of 0.25 s go from 1.4 s to 3.4 s, just short of the end. Comparing each position
  // with the last catches a sweep that jumps back, and allows it to stand still.
  for (int i = 0; i < 8; ++i) {
    h->Seconds(0.25);
    const float x = slot->light->transform().localPosition().x;
    EXPECT_GE(x, last) << "at " << Now();
    last = x;
  }
  EXPECT_TRUE(slot->light->activeSelf());
  // Reaches 3.6 s, past the 3.5 s at which the correct effect lets go of its lock.
  h->Seconds(0.2);
  EXPECT_FLOAT_EQ(slot->light->transform().localPosition().x, 300);
  EXPECT_FALSE(slot->light->activeSelf()) << "put away once it arrives";
}

TEST_F(SlotTest, TheCaretBlinksSevenHundredOfEveryThousandMsOnTheFirstSlotOnly) {
  auto* first = Slot(0, "a");
  auto* second = Slot(1, "b");
  EXPECT_TRUE(first->CaretRunning());
  EXPECT_FALSE(second->CaretRunning());
  auto visible = [&] { return first->line->gameObject()->activeSelf(); };
  // Times count from the start. The caret is still hidden at 0.5 s, shows from 1.0 to 1.7 s, hides
  // until 2.0 s and then shows again; the samples sit on both sides of the change at 1.7 s.
  const std::vector<std::pair<double, bool>> timeline = {{0.5, false}, {1.1, true}, {1.65, true}, {1.75, false}, {2.05, true}};
  double at = 0;
  for (const auto& [t, shown] : timeline) {
    // Advances by the difference, since the table holds absolute times: from 1.1 to 1.65 is 0.55
    // s.
    h->Seconds(t - at);
    at = t;
    EXPECT_EQ(visible(), shown) << "at " << t << " s";
  }
  first->ShowLetter("a");
  EXPECT_FALSE(first->CaretRunning());
  EXPECT_FALSE(visible());
  second->SetInsertBtn(true);
  EXPECT_TRUE(second->CaretRunning()) << "the next empty slot takes the caret";
}

TEST_F(SlotTest, TheCaretNeverStrikesThroughARevealedHintLetter) {
  // Where the caret stands across the slot: 0 its left edge, 0.5 the centre the letter sits on.
  auto across = [](AnswerLetterBox* slot) {
    Vec2 box[4], caret[4];
    slot->transform().WorldCorners(box);
    slot->line->transform().WorldCorners(caret);
    // Corners 0 and 2 are opposite, so their mean is the caret's centre. Dividing by the slot's
    // width makes the result independent of its size and place: a centre 10 into a slot 100 wide
    // gives 0.1.
    return ((caret[0].x + caret[2].x) / 2 - box[0].x) / (box[2].x - box[0].x);
  };
  // Each slot in this test has id 0, because that is the one whose caret runs without being told
  // to.
  auto* plain = Slot(0, "a");
  EXPECT_NEAR(across(plain), 0.5f, 0.01f) << "an empty slot's caret stands in the middle";
  auto* hinted = Slot(0, "s", true);
  EXPECT_TRUE(hinted->CaretRunning());
  EXPECT_LT(across(hinted), 0.2f) << "beside the hint letter, not through it";
  auto* late = Slot(0, "k");
  late->ShowHint();
  EXPECT_LT(across(late), 0.2f) << "a hint revealed under a blinking caret moves it aside";
  // Placing a letter and taking it back must not return the caret to the middle, as the revealed
  // hint shows again.
  late->ShowLetter("k");
  late->HideLetter();
  EXPECT_TRUE(late->CaretRunning());
  EXPECT_LT(across(late), 0.2f);
}

class TileTest : public HudFixture {
 protected:
  // Records the stream message and the board callback in one list, so a test can check which came
  // first.
  SelectLetterBox* Tile(const std::string& letter, bool mainKey) {
    auto* tile = Make("Prefabs/PickLetterBox")->GetComponent<SelectLetterBox>();
    tile->mainKey = mainKey;
    tile->SetLetter(letter, nullptr, false);
    tile->notificationToManager.push_back([this](SelectLetterBox* t) { order.push_back("callback " + t->Letter()); });
    AddTo(tile->CallbackMes().Subscribe([this](const LetterBoxMessage& m) {
      order.push_back("message " + std::to_string(m.IdBox()) + " " + m.Alphabet());
    }));
    return tile;
  }
  std::vector<std::string> order;
};

TEST_F(TileTest, ATapHidesTheTileThenSendsItsLetterThenTellsTheBoard) {
  auto* tile = Tile("q", false);
  EXPECT_EQ(tile->current->text, "Q");
  EXPECT_TRUE(h->Tap("Canvas/PickLetterBox"));
  EXPECT_FALSE(tile->CanClickObject());
  // The callback still reads the letter from the tile, so hiding the tile must not clear it. The
  // id is -1 because none was set on this tile.
  EXPECT_EQ(order, (std::vector<std::string>{"message -1 q", "callback q"}));
  tile->ShowText();
  EXPECT_TRUE(tile->CanClickObject());
  EXPECT_TRUE(tile->canClick);
}

TEST_F(TileTest, LockedTilesIgnoreTaps) {
  struct Case {
    const char* name;
    std::function<void(SelectLetterBox*)> lock;
  };
  const std::vector<Case> cases = {
      {"refusing taps", [](SelectLetterBox* t) { t->CanClickButton(false); }},
      {"tutorial", [](SelectLetterBox* t) { t->SetTutorial(true); }},
      {"effect lock", [](SelectLetterBox*) { MessageBus::Default().Publish(AnimEffectMessage{true}); }},
      {"nobody listening", [](SelectLetterBox* t) { t->notificationToManager.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBus::Default().Publish(AnimEffectMessage{false});
    order.clear();
    auto* tile = Tile("a", true);
    c.lock(tile);
    tile->OnClick();
    EXPECT_TRUE(order.empty());
    // CanClickObject stays true for a tile that refuses taps: it tells whether the tile is on
    // screen, while the locks are kept apart from it.
    EXPECT_TRUE(tile->CanClickObject());
  }
}

TEST_F(TileTest, AfterAnExtraWordUsedKeyTilesComeBackAndUsedDecoysLeaveForGood) {
  auto* key = Tile("o", true);
  auto* decoy = Tile("x", false);
  auto* unrelated = Tile("z", false);
  // Every tile is used up first, so one found clickable after CheckWord was brought back by it.
  for (auto* t : {key, decoy, unrelated}) t->OnClick();
  for (auto* t : {key, decoy, unrelated}) t->CheckWord("ox");
  EXPECT_TRUE(key->CanClickObject());
  EXPECT_EQ(key->Letter(), "o");
  EXPECT_TRUE(decoy->disableByExtraWord);
  EXPECT_EQ(decoy->current->text, "") << "its letter clears at once";
  EXPECT_TRUE(decoy->CanClickObject()) << "shown while its removal plays";
  EXPECT_TRUE(unrelated->CanClickObject()) << "a letter not in the word comes back";
  h->Seconds(1.0);
  EXPECT_FALSE(decoy->CanClickObject()) << "hidden when the removal animation completes";
  // This word contains x, so a check by letter alone would treat the decoy as used again and play
  // it back onto the board.
  decoy->CheckWord("xylophone");
  EXPECT_FALSE(decoy->CanClickObject()) << "a removed tile stays removed";
}

TEST_F(TileTest, ABombRemovesTheTileWithItsAnimation) {
  auto* tile = Tile("k", false);
  ASSERT_NE(tile->skeletonView, nullptr) << "the template carries the removal skeleton";
  tile->SetBombActive();
  EXPECT_TRUE(tile->bombAcitve);
  EXPECT_EQ(tile->Letter(), "");
  EXPECT_EQ(tile->skeletonView->CurrentAnimation(0), "anim");
  EXPECT_TRUE(tile->CanClickObject());
  h->Seconds(1.0);
  EXPECT_FALSE(tile->CanClickObject());
  // The word contains the removed tile's k, and still must not bring it back.
  tile->CheckWord("kite");
  EXPECT_FALSE(tile->CanClickObject());
}

}  // namespace
}  // namespace Tavoro::HudTest
