/*
 * Checks the intro: how long a line takes to type, the loading label, and the dialog box and
 * cartoon working together. Two tests call plain functions; the others use a fixture that puts the
 * box on a canvas and, after PlaceIntro, the cartoon under a camera. Bus messages set the line and
 * show the box, stepped time types it out, and the continue button appears once the line is whole.
 * The player's taps then carry the cartoon from state to state until its end runs the callback and
 * stores that the intro was played.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/MessageBus.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "messages/Messages.h"
#include "screens/ExtensionMethod.h"
#include "screens/IntroScreen.h"
#include "screens/IntroUiController.h"
#include "screens/LoadingPopup.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

TEST(IntroTyping, TakesFiveHundredthsOfASecondACharacterFromOneToFourSeconds) {
  // At 0.05 seconds a character, 50 take 2.5 and 79 take 3.95. Short lines are raised to one
  // second (10 would give 0.5) and long ones are cut to four (200 would give 10).
  const struct {
    size_t characters;
    float seconds;
  } cases[] = {{0, 1}, {10, 1}, {20, 1}, {50, 2.5f}, {79, 3.95f}, {80, 4}, {200, 4}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(IntroUiController::TypingDuration(std::string(c.characters, 'a')), c.seconds) << c.characters;
  // Tags take no time; a letter beyond ASCII is one character.
  EXPECT_FLOAT_EQ(IntroUiController::TypingDuration("<color=#E0584A>" + std::string(50, 'a') + "</color>"), 2.5f);
  // 30 + 10 + 10 makes 50 characters but 60 bytes, since each accented letter takes two; counting
  // bytes would give 3 seconds.
  EXPECT_FLOAT_EQ(IntroUiController::TypingDuration(std::string(30, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" +
                                                     std::string(10, 'b')),
                  2.5f);
}

TEST(LoadingLabel, IsLoadingAndAWholeNumberWithoutAPercentSign) {
  EXPECT_EQ(LoadingPopup::Label(0), "Loading 0");
  // The fraction is cut off, not rounded: 75.9 shows as 75 and 99.9 as 99, so 100 appears only
  // when loading is complete. Values above 1 stay at 100.
  EXPECT_EQ(LoadingPopup::Label(0.759f), "Loading 75");
  EXPECT_EQ(LoadingPopup::Label(0.75f), "Loading 75");
  EXPECT_EQ(LoadingPopup::Label(0.999f), "Loading 99");
  EXPECT_EQ(LoadingPopup::Label(1), "Loading 100");
  EXPECT_EQ(LoadingPopup::Label(1.01f), "Loading 100");
}

// The shipped intro box and cartoon placed on a bare canvas and camera, driven by hand.
struct IntroFixture : ::testing::Test {
  ::Tavoro::Test::Harness h;
  GameObject* canvas = nullptr;
  IntroUiController* box = nullptr;
  IntroScreen* intro = nullptr;
  int ended = 0;

  void SetUp() override {
    // Reset here and again in TearDown, so a stored "intro played" flag does not pass from one
    // test to the next.
    GameData::ResetForTests();
    auto c = GameObject::Create("Canvas", true);
    c->AddComponent<Canvas>();
    // Attached to the persistent scene, so the test needs no scene file.
    canvas = h.world().Attach(c, nullptr, &h.world().PersistentScene());
    GameObject* made = h.world().Instantiate("Prefabs/IntroUIBox", canvas);
    ASSERT_NE(made, nullptr);
    ExtensionMethod::SetUiObjectRuntime(made, canvas);
    box = made->GetComponent<IntroUiController>();
    ASSERT_NE(box, nullptr);
  }
  void TearDown() override { GameData::ResetForTests(); }
  // Leaves intro set and the cartoon started. Tests of the box alone skip this call, so intro
  // stays null there.
  void PlaceIntro() {
    GameObject* cam = h.world().Attach(GameObject::Create("Camera"), nullptr, &h.world().PersistentScene());
    GameObject* made = h.world().Instantiate("Prefabs/AnimIntro", cam);
    ASSERT_NE(made, nullptr);
    ExtensionMethod::SetObjectInCamRuntime(made, cam);
    intro = made->GetComponent<IntroScreen>();
    ASSERT_NE(intro, nullptr);
    // Published last, when the cartoon is already in place to receive it. The callback it carries
    // is how the tests count endings.
    IntroScreenMessage m;
    m.cb = [this] { ++ended; };
    MessageBus::Default().Publish(m);
  }
  GameObject* Continue() const { return box->btnContinue; }
  std::string Shown() const { return box->content->text; }
  // Needs PlaceIntro to have run; Note checks for a null intro before calling this.
  std::string State() const { return intro->animator->CurrentState(); }
  // The states seen so far, in order.
  std::vector<std::string> played;
  void Note() {
    if (!intro || intro->HasEnded()) return;
    // Sampled frame after frame, so a state is added only when it differs from the last one; a
    // state lasting 90 frames is still one entry.
    if (played.empty() || played.back() != State()) played.push_back(State());
  }
  // Steps until the continue button shows (at most `seconds`).
  bool WaitForContinue(double seconds) {
    // Counts in frames of a sixtieth of a second, so 12 seconds is at most 720 steps. States
    // without a line pass by during the wait and are noted on the way.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Continue()->activeSelf(); ++i) {
      h.Frames(1);
      Note();
    }
    if (!Continue()->activeSelf()) return false;
    h.Seconds(0.2);  // the button pops in from nothing
    return true;
  }
};

TEST_F(IntroFixture, ALineTypesOverItsDurationThenTheContinueButtonShows) {
  // Sent without a callback or a cartoon: the box object becomes active, but its dialog waits for
  // a message of its own.
  MessageBus::Default().Publish(IntroScreenMessage{});
  EXPECT_TRUE(box->gameObject()->activeSelf());
  EXPECT_FALSE(box->boxDialog->activeSelf());
  const struct {
    std::string line;
    double seconds;
  } cases[] = {{std::string(10, 'x'), 1.0}, {"<b>" + std::string(50, 'y') + "</b>", 2.5}, {std::string(200, 'z'), 4.0}};
  for (const auto& c : cases) {
    // The button text and the line are set first, then the last message shows the dialog and the
    // typing runs.
    MessageBus::Default().Publish(IntroContentBtnContinueMessage{"Onwards"});
    MessageBus::Default().Publish(IntroContentBoxDialogMessage{c.line});
    MessageBus::Default().Publish(IntroBoxDialogMessage{});
    EXPECT_TRUE(box->boxDialog->activeSelf());
    EXPECT_EQ(box->btnContinueTxt->text, "Onwards");
    // Looks 0.1 seconds before the end and then 0.05 after it: for the 50-letter line, at 2.4 and
    // 2.55 seconds around 2.5.
    h.Seconds(c.seconds - 0.1);
    EXPECT_FALSE(Continue()->activeSelf()) << c.seconds;
    const std::string part = Shown();
    EXPECT_LT(part.size(), c.line.size());
    EXPECT_EQ(c.line.compare(0, part.size(), part), 0) << "a growing beginning of the line, never other letters: " << part;
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with the tag.
    if (c.line[0] == '<') EXPECT_EQ(part.rfind("<b>", 0), 0u) << "the tag shows whole";
    h.Seconds(0.15);
    EXPECT_TRUE(Continue()->activeSelf()) << c.seconds;
    EXPECT_EQ(Shown(), c.line);
    box->ClickContinue();
    EXPECT_FALSE(Continue()->activeSelf());
    EXPECT_FALSE(box->boxDialog->activeSelf());
  }
}

TEST_F(IntroFixture, TappingTheBoxOrAClipEndShowsTheWholeLineAtOnce) {
  MessageBus::Default().Publish(IntroScreenMessage{});
  const std::string line(60, 'q');
  MessageBus::Default().Publish(IntroContentBoxDialogMessage{line});
  MessageBus::Default().Publish(IntroBoxDialogMessage{});
  // 60 letters take 3 seconds, so after half a second the line is still incomplete.
  h.Seconds(0.5);
  ASSERT_NE(Shown(), line);
  box->ClickBox();
  EXPECT_EQ(Shown(), line);
  EXPECT_TRUE(Continue()->activeSelf());
  // This ends 1.5 seconds into a 3-second line, when typing that had not been stopped would still
  // be writing partial text.
  h.Seconds(1);
  EXPECT_EQ(Shown(), line) << "the stopped typing writes nothing shorter over it";

  // The added mark makes this line differ from the one already shown, so the check below cannot
  // pass on old text.
  MessageBus::Default().Publish(IntroContentBoxDialogMessage{line + "!"});
  MessageBus::Default().Publish(IntroBoxDialogMessage{});
  h.Seconds(0.5);
  MessageBus::Default().Publish(IntroUIControllerMessage{true, nullptr});
  EXPECT_EQ(Shown(), line + "!");
}

TEST_F(IntroFixture, ThePlayerTapsThroughEveryStateAndTheCallbackRunsOnce) {
  PlaceIntro();
  ASSERT_EQ(intro->nameAnim.size(), 5u);
  Note();
  std::vector<std::string> lines;
  // The guard ends the loop if the intro gets stuck; the assertion after it then reports that.
  for (int guard = 0; guard < 20 && !intro->HasEnded(); ++guard) {
    if (WaitForContinue(12)) {
      lines.push_back(Shown());
      EXPECT_TRUE(box->boxDialog->activeSelf());
      ASSERT_TRUE(h.Tap("Canvas/IntroUIBox/BtnContinue"));
      EXPECT_FALSE(Continue()->activeSelf()) << "continue hides the box and the button";
      EXPECT_FALSE(box->boxDialog->activeSelf());
    }
    // Catches a state entered by the tap itself, before another frame runs.
    Note();
  }
  ASSERT_TRUE(intro->HasEnded());
  EXPECT_EQ(played, intro->nameAnim) << "every state, in order; the ones without a line moved on by themselves";
  // Three of the five states stop for a line, so the other two have to move on without a tap.
  EXPECT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_GT(l.size(), 40u) << l;
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(GameData::Instance().Store().GetInt(GameData::kPlayIntro, 0), 1);
  // Late taps and keys change nothing.
  intro->ClickToNext();
  intro->Skip();
  box->ClickContinue();
  UiInput::Key("Escape");
  EXPECT_EQ(ended, 1);
  h.Seconds(1.1);
  EXPECT_EQ(h.world().FindObjectOfType<IntroScreen>(true), nullptr) << "the intro removes itself a second after its end";
  // The box outlives the cartoon, so its button must still be harmless to press once the intro
  // object is gone.
  box->ClickContinue();
  EXPECT_EQ(ended, 1);
}

TEST_F(IntroFixture, SkipAndEscapeEndTheIntroThroughTheSameEndStep) {
  // Both passes share one fixture and SetUp runs only once, so the profile, the count and the old
  // cartoon are cleared by hand.
  for (const bool byKey : {false, true}) {
    GameData::ResetForTests();
    ended = 0;
    if (intro) {
      GameObject::Destroy(intro->gameObject());
      // One frame lets the destruction take effect before a second cartoon is placed, so only the
      // new one answers the start message.
      h.Frames(1);
    }
    PlaceIntro();
    h.Seconds(0.5);
    ASSERT_FALSE(intro->HasEnded());
    if (byKey)
      UiInput::Key("Escape");
    else
      ASSERT_TRUE(h.Tap("Canvas/IntroUIBox/BtnSkip"));
    // The end, the callback and the stored flag are checked with no frame in between, so all three
    // must happen within the tap or key call. The box gets two frames to hide.
    EXPECT_TRUE(intro->HasEnded()) << byKey;
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(GameData::Instance().Store().GetInt(GameData::kPlayIntro, 0), 1);
    h.Frames(2);
    EXPECT_FALSE(box->boxDialog->activeSelf());
    EXPECT_FALSE(box->btnSkip->activeSelf());
  }
}

}  // namespace
}  // namespace Tavoro
