/*
 * Plays through the screens by taps, Escape presses and published win messages, and checks after
 * each switch that the expected scene is the only one on screen. SetUp prepares a profile past the
 * tutorials before any scene is loaded. The tests then repeat one pattern: Tap starts a switch,
 * Settle waits for the transition and the worker threads, and Only checks the loaded scenes. On
 * the game screen WaitForBoard has to come before the next step, because the board becomes ready
 * some frames after its scene has loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "screens/ChapterManager.h"
#include "screens/LevelUIManager.h"
#include "screens/ScreenTransition.h"
#include "screens/HomePopup.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"
#include "tests/support/PastTheTutorials.h"

namespace Tavoro {
namespace {

// A player past the tutorials walks the whole game by tapping, as on the screen.
class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<::Tavoro::Test::Harness>();
    ::Tavoro::Test::StartPastTheTutorials(*h, clock);
  }
  // The harness is destroyed before the services are replaced by an empty set, so its objects do
  // not outlive the services they ran with, and the next test inherits none.
  void TearDown() override {
    h.reset();
    InstallGameServices({});
  }
  // A fixture member, so it lives until after TearDown has replaced the services.
  LocalClock clock;
  // Runs until the screen is uncovered again; the scene then on screen.
  // Scene files load on worker threads, so each wait also lets those finish.
  void Settle() {
    h->Seconds(0.1);
    for (int i = 0; i < 900 && ScreenTransition::Registered() && ScreenTransition::Registered()->IsSwitching(); ++i) h->SettleWorkers();
    for (int i = 0; i < 36; ++i) h->SettleWorkers();
  }
  ::testing::AssertionResult Only(const char* scene) {
    // The names are gathered for the failure message only. The check fails in two cases: another
    // scene is still loaded, or the wanted one is not.
    std::string loaded;
    bool others = false;
    for (Scene* s : h->world().LoadedScenes()) {
      loaded += " " + s->name();
      // The persistent scene stays loaded beside each screen, so it does not count as another one.
      if (s->name() != scene && s != &h->world().PersistentScene()) others = true;
    }
    if (!others && h->world().GetSceneByName(scene)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "loaded:" << loaded;
  }
  // The manager is looked up anew in each round, since it may not exist yet when the wait begins.
  // After 600 frames the wait gives up and fails.
  void WaitForBoard() {
    GameplayManager* gm = nullptr;
    for (int i = 0; i < 600; ++i) {
      gm = h->world().FindObjectOfType<GameplayManager>();
      if (gm && gm->BoardReady()) break;
      h->Frames(1);
    }
    ASSERT_TRUE(gm && gm->BoardReady());
  }
  // A failed ASSERT leaves only this helper. The test runs on, and its next check of the scene
  // fails as well.
  void Tap(const std::string& path) {
    ASSERT_TRUE(h->Tap(path)) << path;
  }

  std::unique_ptr<::Tavoro::Test::Harness> h;
};

TEST_F(Navigation, HomeToChapterToLevelToALevelAndBackByEveryWay) {
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(0.5);
  Tap("Canvas/BtnChapter");
  Settle();
  ASSERT_TRUE(Only("Chapter"));
  // The map opens on chapter 2, the chapter of level 57; its card opens the level map.
  auto* list = h->Find("Canvas/Chapters")->GetComponent<ScrollList>();
  // Indexes count from 0, so 1 is the second chapter.
  GameObject* card = list->GetCellViewAtDataIndex(1);
  ASSERT_NE(card, nullptr);
  // Taps the point where the card is drawn, so the card must be in view and the hit test takes
  // part.
  ASSERT_TRUE(UiInput::Tap(h->world(), UiInput::CanvasCenterOf(card)));
  Settle();
  ASSERT_TRUE(Only("Level"));
  EXPECT_EQ(h->world().FindObjectOfType<LevelUIManager>()->PageInView(), 0) << "level 57 is in the second chapter's first mini story";
  auto* pages = h->Find("Canvas/Stories")->GetComponent<ScrollList>();
  GameObject* page = pages->GetCellViewAtDataIndex(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(UiInput::Tap(h->world(), UiInput::CanvasCenterOf(page->Find("Board/Level4"))));
  Settle();
  ASSERT_TRUE(Only("Gameplay"));
  // The fourth button is level 54, so the second chapter starts at 51 (51 + 3 = 54). This is below
  // the 57 already reached.
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 54);
  WaitForBoard();

  // The win popup's Menu leads to the level map, its Home to the home screen.
  MessageBus::Default().Publish(WinMessage{});
  h->Seconds(3);
  Tap("CanvasPopup/WinPopup/Panel/BtnMenu");
  Settle();
  ASSERT_TRUE(Only("Level"));
  UiInput::Key("Escape");
  Settle();
  ASSERT_TRUE(Only("Chapter"));
  Tap("Canvas/BtnHome");
  Settle();
  ASSERT_TRUE(Only("Home"));

  Tap("Canvas/BtnPlay");
  Settle();
  ASSERT_TRUE(Only("Gameplay"));
  // Level 54 was the last one played and won, yet Play goes back to 57.
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 57) << "Play starts the furthest level";
  WaitForBoard();
  MessageBus::Default().Publish(WinMessage{});
  h->Seconds(3);
  Tap("CanvasPopup/WinPopup/Panel/BtnHome");
  Settle();
  ASSERT_TRUE(Only("Home"));
}

TEST_F(Navigation, TheHudMapButtonAndThePausePopupReachTheirScreens) {
  ASSERT_NE(h->Load("Gameplay"), nullptr);
  WaitForBoard();
  Tap("Canvas/GameplayUI/Top/BtnMap");
  Settle();
  ASSERT_TRUE(Only("Level"));
  ASSERT_TRUE(h->Find("Canvas/Ribbon/Title") != nullptr);
  Tap("Canvas/BtnHome");
  Settle();
  ASSERT_TRUE(Only("Home"));
  Tap("Canvas/BtnPlay");
  Settle();
  WaitForBoard();

  Tap("Canvas/GameplayUI/Top/BtnPause");
  // The popup needs time to open before its buttons can take the tap.
  h->Seconds(0.8);
  Tap("CanvasPopup/PausePopup/Panel/BtnLevel");
  Settle();
  ASSERT_TRUE(Only("Level"));
  // Two presses, each followed by its own wait: the first leads from the level map to the chapter
  // map, the second to the home screen.
  UiInput::Key("Escape");
  Settle();
  UiInput::Key("Escape");
  Settle();
  ASSERT_TRUE(Only("Home"));
  Tap("Canvas/BtnPlay");
  Settle();
  WaitForBoard();

  // The pause popup's way home adds the home screen under the cover, then drops the level.
  Tap("Canvas/GameplayUI/Top/BtnPause");
  h->Seconds(0.8);
  Tap("CanvasPopup/PausePopup/Panel/BtnHome");
  Settle();
  h->Seconds(1);
  ASSERT_TRUE(Only("Home"));
  EXPECT_TRUE(h->Find("Canvas")->activeSelf()) << "the home screen's roots are on again";
  // Being loaded is not enough; this tap shows that the home screen also takes input again.
  Tap("Canvas/BtnChapter");
  Settle();
  EXPECT_TRUE(Only("Chapter"));
}

}  // namespace
}  // namespace Tavoro
