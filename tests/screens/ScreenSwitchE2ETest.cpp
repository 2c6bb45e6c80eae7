/*
 * Checks that the game screen survives a switch to a scene that cannot be loaded. Start damages
 * one asset first, then builds the harness on that asset tree and loads a playable level. Each
 * test taps a button that leads to the damaged scene, waits with SettleSwitch and confirms with
 * ExpectGameplayWorks that the same level is still there. After that it taps further buttons,
 * since a latch left set by the failed switch would show only there.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "screens/ScreenTransition.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The game screen of a player past the tutorials, on assets where the screen a button leads to
// cannot be loaded.
class BrokenTarget : public ::testing::Test {
 protected:
  // Without replaceWith the asset is removed; with it, the asset is overwritten by that text.
  // Either happens before the harness is built on the tree.
  void Start(const std::string& remove, const std::string& replaceWith = "") {
    if (replaceWith.empty())
      assets.Remove(remove);
    else
      assets.Write(remove, replaceWith);
    h = std::make_unique<::Tavoro::Test::Harness>(assets.path());
    GameData::ResetForTests();
    auto& profile = GameData::Instance();
    profile.Tutorials().tutorialPlay.Complete = true;
    profile.Tutorials().tutorialUseBomb.Complete = true;
    profile.Tutorials().tutorialUseHint.Complete = true;
    profile.CurrentLevelPlay().SetValue(4);
    ASSERT_NE(h->Load("Gameplay"), nullptr);
    // Kept for the whole test, so that ExpectGameplayWorks can tell this manager from one made by
    // a reload.
    gm = h->world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 600 && !gm->BoardReady(); ++i) h->Frames(1);
    ASSERT_TRUE(gm->BoardReady());
  }
  void TearDown() override {
    h.reset();
    GameData::ResetForTests();
  }
  // Waits until the transition has covered and uncovered again.
  void SettleSwitch() {
    h->Seconds(0.1);
    // Unlike a plain wait, this fails if the transition is missing or still switching after 600
    // frames.
    auto* t = ScreenTransition::Registered();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 600 && t->IsSwitching(); ++i) h->Frames(1);
    ASSERT_FALSE(t->IsSwitching());
    h->Seconds(1.0);
  }
  // The game screen is still up and answers taps.
  void ExpectGameplayWorks() {
    EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
    EXPECT_EQ(h->world().FindObjectOfType<GameplayManager>(), gm) << "the level was not reloaded or dropped";
    EXPECT_TRUE(ScreenTransition::Registered()->IsUncovered());
  }

  ::Tavoro::Test::AssetTree assets;
  // Declared after assets and reset in TearDown, so the harness is gone before the files it reads
  // from.
  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameplayManager* gm = nullptr;
};

TEST_F(BrokenTarget, PauseHomeWithoutAHomeSceneKeepsTheLevelAndEveryButton) {
  Start("Scenes/Home.json");
  // The second round is the real check of the latch: if the first failure left the button locked,
  // nothing more would be logged.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(h->Tap("Canvas/GameplayUI/Top/BtnPause"));
    h->Seconds(0.8);
    ASSERT_TRUE(h->Tap("CanvasPopup/PausePopup/Panel/BtnHome")) << "attempt " << attempt;
    SettleSwitch();
    ExpectGameplayWorks();
    // The count runs on over the whole test, so it must be 1 after the first attempt and 2 after
    // the second.
    EXPECT_EQ(h->LogCount("Scene Home cannot be loaded"), attempt) << "one line per attempt, and the latch let the second through";
    ASSERT_TRUE(h->Tap("CanvasPopup/PausePopup/Panel/BtnResume"));
    h->Seconds(0.8);
  }
  EXPECT_FALSE(h->Find("CanvasPopup/PausePopup")->activeSelf());
  ASSERT_TRUE(h->Tap("Canvas/Board/PickLetterBox0")) << "the board takes taps again";
}

TEST_F(BrokenTarget, ABrokenSceneFileKeepsTheLevelToo) {
  // The file exists and is valid JSON, but holds nothing besides a name. This covers a scene that
  // is found yet cannot be built.
  Start("Scenes/Level.json", R"({"name": "Level"})");
  ASSERT_TRUE(h->Tap("Canvas/GameplayUI/Top/BtnMap"));
  SettleSwitch();
  ExpectGameplayWorks();
  EXPECT_EQ(h->LogCount("Scene Level cannot be loaded"), 1);
}

TEST_F(BrokenTarget, WinPopupHomeThatCannotLeaveFreesNextAgain) {
  Start("Scenes/Home.json");
  MessageBus::Default().Publish(WinMessage{});
  h->Seconds(3);
  ASSERT_TRUE(h->Tap("CanvasPopup/WinPopup/Panel/BtnHome"));
  SettleSwitch();
  ExpectGameplayWorks();
  int nextLevels = 0;
  // Subscribed only now, so the count covers just the tap on Next.
  auto sub = MessageBus::Default().Receive<SwitchToNextLevelMessage>([&](const SwitchToNextLevelMessage&) { ++nextLevels; });
  ASSERT_TRUE(h->Tap("CanvasPopup/WinPopup/Panel/BtnNext"));
  EXPECT_EQ(nextLevels, 1) << "Next is no longer latched by the Home press that could not leave";
  // Start set level 4, so one step forward gives 5.
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 5);
}

}  // namespace
}  // namespace Tavoro
