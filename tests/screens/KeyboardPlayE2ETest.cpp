#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "screens/HomePopup.h"
#include "screens/ScreenTransition.h"
#include "screens/SettingPopupUi.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"
#include "tests/support/PastTheTutorials.h"

namespace Tavoro {
namespace {

// A player past the tutorials walks the game with the keyboard alone: Tab reaches every button
// a tap could press, Return presses the focused one, Escape closes popups and goes back.
class KeyboardPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<::Tavoro::Test::Harness>();
    ::Tavoro::Test::StartPastTheTutorials(*h, clock);
    nav = FocusNavigator::Install(h->world());
    ASSERT_NE(nav, nullptr);
  }
  void TearDown() override {
    h.reset();
    InstallGameServices({});
  }
  void Settle() {
    h->Seconds(0.1);
    for (int i = 0; i < 900 && ScreenTransition::Registered() && ScreenTransition::Registered()->IsSwitching(); ++i) h->SettleWorkers();
    for (int i = 0; i < 36; ++i) h->SettleWorkers();
  }
  bool On(const char* scene) { return h->world().GetSceneByName(scene) != nullptr; }
  void WaitForBoard() {
    GameplayManager* gm = nullptr;
    for (int i = 0; i < 600; ++i) {
      gm = h->world().FindObjectOfType<GameplayManager>();
      if (gm && gm->BoardReady()) break;
      h->Frames(1);
    }
    ASSERT_TRUE(gm && gm->BoardReady());
    h->Seconds(1.5);  // the HUD's entrance
  }
  bool Key(const char* key) {
    const bool used = UiInput::Key(key);
    h->Frames(1);
    return used;
  }

  // Every button whose middle a tap would press, found without the navigator.
  std::vector<Button*> TappableNow() {
    std::vector<Button*> out;
    for (Button* b : h->world().FindObjectsOfType<Button>())
      if (b->gameObject()->transform().isRect() && UiInput::ButtonAt(h->world(), UiInput::CanvasCenterOf(b->gameObject())) == b)
        out.push_back(b);
    return out;
  }

  // Tabs once round the screen: each reachable button gets the focus and the ring in turn, the
  // next Tab wraps to the first, Shift+Tab steps back. Returns the buttons in Tab order.
  std::vector<Button*> WalkAll(const std::string& where) {
    const auto list = FocusNavigator::Focusables(h->world());
    EXPECT_FALSE(list.empty()) << where;
    for (Button* b : TappableNow())
      EXPECT_NE(std::find(list.begin(), list.end(), b), list.end()) << where << ": " << b->gameObject()->Path() << " can be tapped but not reached";
    nav->Hide();
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_TRUE(Key("Tab")) << where;
      EXPECT_EQ(nav->Focused(), list[i]) << where << " step " << i;
      EXPECT_TRUE(nav->RingVisible()) << where;
      // The ring stands around the focused button.
      const Vec2 c = UiInput::CanvasCenterOf(list[i]->gameObject());
      const Vec2 r = UiInput::CanvasCenterOf(nav->Ring());
      EXPECT_NEAR(r.x, c.x, 2) << where << " " << list[i]->gameObject()->Path();
      EXPECT_NEAR(r.y, c.y, 2) << where << " " << list[i]->gameObject()->Path();
    }
    if (list.empty()) return list;
    Key("Tab");
    EXPECT_EQ(nav->Focused(), list.front()) << where << ": Tab wraps round";
    Key("Shift+Tab");
    EXPECT_EQ(nav->Focused(), list.back()) << where << ": Shift+Tab steps back";
    return list;
  }

  // Tabs to the button at `path` and presses Return.
  void Press(const std::string& path) {
    GameObject* node = h->Find(path);
    ASSERT_NE(node, nullptr) << path;
    Button* target = node->GetComponent<Button>();
    ASSERT_NE(target, nullptr) << path;
    const size_t n = FocusNavigator::Focusables(h->world()).size();
    for (size_t i = 0; i <= n && nav->Focused() != target; ++i) Key("Tab");
    ASSERT_EQ(nav->Focused(), target) << path << " is never focused";
    EXPECT_TRUE(Key("Return")) << path;
  }

  LocalClock clock;
  std::unique_ptr<::Tavoro::Test::Harness> h;
  FocusNavigator* nav = nullptr;
};

TEST_F(KeyboardPlay, EveryScreenAndPopupIsWalkedAndPlayedFromTheKeyboard) {
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(1);
  const auto home = WalkAll("Home");
  EXPECT_GE(home.size(), 4u);
  EXPECT_FALSE(Key("Escape")) << "home: nothing to close, nothing behind";
  EXPECT_TRUE(On("Home"));

  // The settings popup: only its own buttons can be reached while it covers the screen.
  Press("Canvas/BtnSetting");
  h->Seconds(0.6);
  auto* settings = h->world().FindObjectOfType<SettingPopupUi>();
  ASSERT_NE(settings, nullptr);
  auto under = [&](Button* b) {
    for (GameObject* g = b ? b->gameObject() : nullptr; g; g = g->parent())
      if (g == settings->gameObject()) return true;
    return false;
  };
  EXPECT_TRUE(under(nav->Focused())) << "the focus moved into the popup that covered it";
  const auto inPopup = WalkAll("settings popup");
  for (Button* b : inPopup) EXPECT_TRUE(under(b)) << b->gameObject()->Path() << " lies under the popup";
  EXPECT_GE(inPopup.size(), 10u) << "six toggles, the social buttons and the close button";
  // Return toggles the focused row, as a tap does.
  const bool vibrate = GameData::Instance().Vibrate().Value();
  Press(settings->gameObject()->Path() + "/Panel/VibrateRow");
  EXPECT_NE(GameData::Instance().Vibrate().Value(), vibrate);
  // Arrows move spatially: from the vibration row down is the colour-vision row.
  EXPECT_TRUE(Key("Down"));
  EXPECT_EQ(nav->Focused()->gameObject()->name(), "ColorVisionRow");
  EXPECT_TRUE(Key("Up"));
  EXPECT_EQ(nav->Focused()->gameObject()->name(), "VibrateRow");
  EXPECT_TRUE(Key("Escape"));
  h->Seconds(0.6);
  EXPECT_FALSE(settings->gameObject()->activeInHierarchy()) << "Escape closed the popup";
  ASSERT_NE(nav->Focused(), nullptr) << "the focus went back to the home screen";
  EXPECT_FALSE(under(nav->Focused()));

  // Home -> chapter map -> level map, each walked; Escape goes back.
  Press("Canvas/BtnChapter");
  Settle();
  ASSERT_TRUE(On("Chapter"));
  WalkAll("Chapter");
  auto* chapters = h->Find("Canvas/Chapters")->GetComponent<ScrollList>();
  GameObject* card = chapters->GetCellViewAtDataIndex(1);
  ASSERT_NE(card, nullptr);
  Button* cardButton = card->GetComponentInChildren<Button>();
  ASSERT_NE(cardButton, nullptr);
  nav->Focus(cardButton);
  EXPECT_TRUE(Key("Return"));
  Settle();
  ASSERT_TRUE(On("Level"));
  WalkAll("Level");
  // No popup: the level map's own Escape goes back.
  Key("Escape");
  Settle();
  ASSERT_TRUE(On("Chapter"));
  UiInput::Key("Escape");
  Settle();
  ASSERT_TRUE(On("Home"));

  // The puzzle: the letter tiles are buttons, so Tab and Return spell a word.
  Press("Canvas/BtnPlay");
  Settle();
  ASSERT_TRUE(On("Gameplay"));
  WaitForBoard();
  const auto board = WalkAll("Gameplay");
  auto* gm = h->world().FindObjectOfType<GameplayManager>();
  ASSERT_FALSE(gm->pickLetterBoxs.empty());
  Button* tile = gm->pickLetterBoxs.front()->GetComponent<Button>();
  ASSERT_NE(std::find(board.begin(), board.end(), tile), board.end()) << "a letter tile can be focused";
  nav->Focus(tile);
  EXPECT_TRUE(Key("Return"));
  h->Seconds(0.5);
  EXPECT_FALSE(gm->answerLetterBoxes.front()->Letter().empty()) << "Return on a tile puts its letter in the first slot";

  // Escape pauses; in the pause popup Escape resumes.
  nav->Hide();
  EXPECT_TRUE(Key("Escape"));
  h->Seconds(0.8);
  GameObject* pause = h->Find("CanvasPopup/PausePopup");
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->activeInHierarchy()) << "Escape on the puzzle opens the pause popup";
  WalkAll("pause popup");
  EXPECT_TRUE(Key("Escape"));
  h->Seconds(0.8);
  EXPECT_FALSE(pause->activeInHierarchy()) << "Escape resumes";
  EXPECT_TRUE(On("Gameplay"));
}

// Each popup the home screen opens is walked and closed with Escape, after which the home
// screen's buttons can be reached again.
TEST_F(KeyboardPlay, TheHomeScreensPopupsAreWalkedAndClosedWithEscape) {
  GameData::Instance().Store().SetInt(HomePopup::kLastDayRecieveGift, 60);  // today's gift waits
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(1.5);
  Button* settings = h->Find("Canvas/BtnSetting")->GetComponent<Button>();
  EXPECT_FALSE(FocusNavigator::Reachable(h->world(), settings)) << "the daily gift covers the screen";
  WalkAll("daily gift");
  EXPECT_TRUE(Key("Escape"));
  h->Seconds(3);
  EXPECT_TRUE(FocusNavigator::Reachable(h->world(), settings)) << "Escape closed the daily gift";

  for (const char* opener : {"Canvas/BtnShop", "Canvas/BtnSpin", "Canvas/BtnGift", "Canvas/BtnDaily"}) {
    nav->Hide();
    Press(opener);
    h->Seconds(1);
    ASSERT_FALSE(FocusNavigator::Reachable(h->world(), settings)) << opener << " opened a popup over the screen";
    WalkAll(std::string("popup of ") + opener);
    EXPECT_TRUE(Key("Escape")) << opener;
    h->Seconds(1.5);
    EXPECT_TRUE(FocusNavigator::Reachable(h->world(), settings)) << "Escape closed the popup of " << opener;
  }
}

TEST_F(KeyboardPlay, TheRingHidesAtAPointerPressAndKeysKeepTheirMeaningWhileItIsHidden) {
  ASSERT_NE(h->Load("Home"), nullptr);
  h->Seconds(1);
  EXPECT_FALSE(nav->RingVisible());
  EXPECT_FALSE(Key("Return")) << "no focus yet: Return is left to the screen";
  EXPECT_TRUE(Key("Tab"));
  EXPECT_TRUE(nav->RingVisible());
  UiInput::PointerDown(h->world(), {0, -2000});
  UiInput::PointerUp(h->world(), {0, -2000});
  h->Frames(1);
  EXPECT_FALSE(nav->RingVisible()) << "back to the pointer";
  EXPECT_FALSE(Key("Space"));
  // An arrow nobody on the screen uses brings the ring back.
  EXPECT_TRUE(Key("Down"));
  EXPECT_TRUE(nav->RingVisible());
}

}  // namespace
}  // namespace Tavoro
