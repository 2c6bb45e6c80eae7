/*
 * Loads the chapter map and the level map in a test harness and checks what is open for a given
 * progress, how the lists scroll and which scene a tap or key leads to. Start builds the harness,
 * resets the shared GameData, sets the progress and only then loads the scene, because the screens
 * read that state as they open. A test that changes progress afterwards calls ShowMenu or
 * ReloadData and runs a frame before it looks at the cells again. Scene changes run through
 * ScreenTransition and worker threads, so Settle comes between a tap and the check of the loaded
 * scenes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "screens/ChapterManager.h"
#include "screens/LevelUIManager.h"
#include "screens/ScreenTransition.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// White with zero alpha: the cover colour the tests expect on a button whose cover is clear.
constexpr Color kClear{1, 1, 1, 0};

class Maps : public ::testing::Test {
 protected:
  // The harness goes first, so the scene's objects are destroyed while the GameData they point
  // into still exists. The reset then keeps progress from reaching the next test.
  void TearDown() override {
    h.reset();
    GameData::ResetForTests();
  }
  // With reached left at 1 the value from the reset stays untouched. An ASSERT in here ends only
  // this helper, not the calling test.
  void Start(const std::string& scene, int reached = 1, std::filesystem::path assets = ::Tavoro::Test::Harness::DefaultAssets()) {
    h = std::make_unique<::Tavoro::Test::Harness>(assets);
    GameData::ResetForTests();
    auto& g = GameData::Instance();
    g.Tutorials().tutorialPlay.Complete = true;
    if (reached > 1) g.CurrentLevelPlay().SetValue(reached);
    // The table's background step lands before the screen is used, as it does behind the boot screen.
    g.ChapterData();
    // The cap of 100 rounds keeps a worker that never finishes from hanging the test.
    for (int i = 0; i < 100 && g.BackgroundWorkPending(); ++i) h->SettleWorkers();
    ASSERT_NE(h->Load(scene), nullptr);
    h->Frames(2);
  }
  // The first 0.1 s gives a tap time to begin its switch; without it IsSwitching could still be
  // false and the wait would end at once. The 30 extra rounds let work finish that outlasts the
  // cover. Running into the cap of 600 is not reported here, so the caller's check of the loaded
  // scene has to catch it.
  void Settle() {
    h->Seconds(0.1);
    for (int i = 0; i < 600 && ScreenTransition::Registered() && ScreenTransition::Registered()->IsSwitching(); ++i) h->SettleWorkers();
    for (int i = 0; i < 30; ++i) h->SettleWorkers();
  }
  ScrollList* List(const char* path) { return h->Find(path)->GetComponent<ScrollList>(); }
  // Gives null when the list has no view for this index. The list reuses its views, so fetch the
  // cell again after a scroll or reload instead of keeping the pointer.
  CellChapterInstance* ChapterCell(int i) {
    GameObject* v = List("Canvas/Chapters")->GetCellViewAtDataIndex(i);
    return v ? v->GetComponent<CellChapterInstance>() : nullptr;
  }
  CellMiniStoryInstance* Page(int i) {
    GameObject* v = List("Canvas/Stories")->GetCellViewAtDataIndex(i);
    return v ? v->GetComponent<CellMiniStoryInstance>() : nullptr;
  }
  // Says only that the scene is among the loaded ones; others may be loaded beside it.
  bool Loaded(const char* scene) { return h->world().GetSceneByName(scene) != nullptr; }

  std::unique_ptr<::Tavoro::Test::Harness> h;
};

TEST_F(Maps, TheFirstChapterIsOpenAndTheNextOnlyOnceItIsComplete) {
  Start("Chapter");
  auto* first = ChapterCell(0);
  auto* second = ChapterCell(1);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->activeChapter);
  EXPECT_FALSE(first->Bglock->gameObject()->activeSelf());
  EXPECT_FALSE(second->activeChapter);
  EXPECT_TRUE(second->Bglock->gameObject()->activeSelf()) << "a closed chapter shows its lock cover";
  EXPECT_EQ(first->text->text, "A New Town");

  // A closed chapter ignores taps.
  Chapter* before = GameData::Instance().CurrentChapter();
  // Calls the handler directly, so it is the cell's own check that must refuse the tap, not the
  // hit test.
  second->OnClick();
  Settle();
  EXPECT_TRUE(Loaded("Chapter"));
  EXPECT_FALSE(Loaded("Level"));
  EXPECT_EQ(GameData::Instance().CurrentChapter(), before);

  // Finishing the first chapter's last level opens the second on the next visit.
  GameData::Instance().CurrentLevelPlay().SetValue(GameData::Instance().ChapterData()->chapters[0].maxLevel() + 1);
  // Binds the cards to the new progress without loading the scene again.
  h->world().FindObjectOfType<ChapterManager>()->ShowMenu();
  h->Frames(1);
  EXPECT_TRUE(ChapterCell(1)->activeChapter);
  EXPECT_FALSE(ChapterCell(1)->Bglock->gameObject()->activeSelf());
  EXPECT_TRUE(ChapterCell(0)->doneBadge->activeSelf());
  EXPECT_FALSE(ChapterCell(2)->activeChapter);
}

TEST_F(Maps, TheChapterMapOpensOnTheChapterOfTheFurthestLevel) {
  Start("Chapter", 1234);
  auto* list = List("Canvas/Chapters");
  auto table = GameData::Instance().ChapterData();
  const int expected = table->GetChapterIndexBy(1234);
  // Makes sure that the card looked for is not one of the first three.
  ASSERT_GT(expected, 2);
  ASSERT_NE(list->GetCellViewAtDataIndex(expected), nullptr) << "its card is in view on the first frame";
  // The scroll position is the near edge of the viewport, so half its size is added to get the
  // middle. The cell's middle is the mean of its two edges. For example, a scroll of 1000 with a
  // viewport of 600 has its middle at 1300, which matches a cell from 1000 to 1600.
  const double middle = list->ScrollPosition() + list->ViewportSize() / 2;
  EXPECT_NEAR((list->CellPosition(expected) + list->CellPosition(expected, true)) / 2, middle, 1.0);
  EXPECT_TRUE(ChapterCell(expected)->activeChapter);
  EXPECT_FALSE(ChapterCell(expected + 1)->activeChapter);
}

TEST_F(Maps, OpeningAChapterMakesItCurrentAndItsLevelMapShowsIt) {
  Start("Chapter", 230);
  auto table = GameData::Instance().ChapterData();
  const int index = table->GetChapterIndexBy(230);
  // The test opens index - 1, so the current level must not lie in the first chapter.
  ASSERT_NE(index, 0);
  ChapterCell(index - 1)->OnClick();  // an earlier chapter, not the one of the current level
  Settle();
  ASSERT_TRUE(Loaded("Level"));
  // Addresses are compared, not contents: the current chapter has to be the very entry of the
  // shared table, not an equal copy.
  EXPECT_EQ(GameData::Instance().CurrentChapter(), &table->chapters[static_cast<std::size_t>(index - 1)]);
  auto* map = h->world().FindObjectOfType<LevelUIManager>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->chapter, &table->chapters[static_cast<std::size_t>(index - 1)]);
  EXPECT_EQ(h->Find("Canvas/Ribbon/Title")->GetComponent<Text>()->text, table->chapters[static_cast<std::size_t>(index - 1)].nameChapter);
  // Every level of a finished chapter is open, its covers clear.
  for (LevelInstance* b : Page(0)->levelInstance) {
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(b->bg->color, kClear);
  }
}

TEST_F(Maps, JumpToScrollsToItsIndexAndReportsOnce) {
  Start("Chapter");
  auto* m = h->world().FindObjectOfType<ChapterManager>();
  int done = 0;
  m->SetSnapJumpComplete([&] { ++done; });
  // JumpTo takes its target from dataIndex, so the index must be set before the call.
  m->dataIndex = 40;
  m->JumpTo();
  h->Seconds(1.0);
  EXPECT_EQ(done, 1);
  auto* list = List("Canvas/Chapters");
  EXPECT_NE(list->GetCellViewAtDataIndex(40), nullptr);
  EXPECT_NEAR(list->ScrollPosition() + list->ViewportSize() / 2, (list->CellPosition(40) + list->CellPosition(40, true)) / 2, 1.0);
}

TEST_F(Maps, LevelButtonsOpenUpToTheFurthestLevelAndLabelTheirPlace) {
  Start("Level", 5);
  auto* page = Page(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->levelInstance.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    LevelInstance* b = page->levelInstance[static_cast<std::size_t>(k)];
    EXPECT_EQ(b->indexLevel, k + 1);
    EXPECT_EQ(b->level->text, std::to_string(k + 1));
    // k counts from 0 and levels from 1. With 5 reached, k = 4 is level 5 and open, k = 5 is level
    // 6 and closed.
    EXPECT_EQ(b->IsOpen(), k < 5) << "level " << k + 1;
    EXPECT_EQ(b->Btn->interactable, k < 5);
    // The parentheses around Color keep the commas inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(b->bg->color, k < 5 ? kClear : (Color{0.7f, 0.7f, 0.7f, 1})) << "level " << k + 1;
  }
  // The third button of the second page starts level 13 and reads "3".
  auto* list = List("Canvas/Stories");
  list->JumpToDataIndex(1, 0.5f, 0.5f);
  h->Frames(1);
  ASSERT_NE(Page(1), nullptr);
  // Ten levels on the first page, then the third button: 10 + 3 = 13. The label shows the place on
  // the page, not the level number.
  EXPECT_EQ(Page(1)->levelInstance[2]->indexLevel, 13);
  EXPECT_EQ(Page(1)->levelInstance[2]->level->text, "3");

  // A closed level does nothing; an open one starts in the game screen.
  list->JumpToDataIndex(0, 0.5f, 0.5f);
  h->Frames(1);
  // Index 6 is level 7, beyond the 5 reached.
  Page(0)->levelInstance[6]->OnClick();
  Settle();
  EXPECT_FALSE(Loaded("Gameplay"));
  ASSERT_TRUE(h->Tap("Canvas/Stories/MiniStoryCell[0]/Board/Level3"));
  Settle();
  EXPECT_TRUE(Loaded("Gameplay"));
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 3);
  // Start's value of 5 also became the highest level. Replaying level 3 moves CurrentLevelPlay
  // down but must not lower it.
  EXPECT_EQ(GameData::Instance().HighestLevelPass(), 5);
}

// A small table: three mini stories of 3, 10 and 2 levels.
const char* kSmallTable = R"({"chapterData": {"chapters": [
  {"Complete": false, "nameChapter": "Short One", "nameBgChapter": "Image/chapter/new_town", "highestMiniStory": 0, "miniStories": [
    {"Complete": false, "nameStory": "A", "nameBgMiniStory": "Image/ministory/home", "levelDataText": [
      {"level": 1}, {"level": 2}, {"level": 3}]},
    {"Complete": false, "nameStory": "B", "nameBgMiniStory": "Image/ministory/nowhere", "levelDataText": [
      {"level": 4}, {"level": 5}, {"level": 6}, {"level": 7}, {"level": 8}, {"level": 9}, {"level": 10}, {"level": 11}, {"level": 12}, {"level": 13}]},
    {"Complete": false, "nameStory": "C", "nameBgMiniStory": "Image/ministory/park", "levelDataText": [{"level": 14}, {"level": 15}]}]}]}})";

TEST_F(Maps, SpareButtonsAreBlankGreyAndShutAndAMissingPictureLeavesThePlainPage) {
  ::Tavoro::Test::AssetTree assets;
  // Written before Start, since Start already reads the chapter table.
  assets.Write("ChapterDataJson.json", kSmallTable);
  Start("Level", 2, assets.path());
  auto* knobs = h->world().FindObjectOfType<KnobUI>();
  ASSERT_NE(knobs, nullptr);
  EXPECT_EQ(knobs->knobs.size(), 3u) << "three mini stories, three dots";
  EXPECT_EQ(knobs->currentKnob, 0);

  // Mini story A (levels 1-3, reached 2): three real buttons, seven spares.
  auto* a = Page(0);
  ASSERT_NE(a, nullptr);
  // A page has ten buttons whatever its story holds; with three levels, k = 3 to 9 are left over.
  // They carry index -1 and a darker grey than the 0.7 of a real but closed level.
  for (int k = 3; k < 10; ++k) {
    LevelInstance* b = a->levelInstance[static_cast<std::size_t>(k)];
    EXPECT_EQ(b->indexLevel, -1);
    EXPECT_EQ(b->level->text, "");
    EXPECT_FALSE(b->Btn->interactable);
    EXPECT_EQ(b->bg->color, (Color{0.4f, 0.4f, 0.4f, 1}));
  }
  // Level 3 is real but not yet reached, so it has the lighter grey.
  EXPECT_EQ(a->levelInstance[2]->bg->color, (Color{0.7f, 0.7f, 0.7f, 1}));

  // Page B's picture is missing: the page stays, without it, and the path is named once.
  auto* list = List("Canvas/Stories");
  // Going back and forth binds the pages again and again. A message for each bind would push the
  // count checked below above 1.
  for (int round = 0; round < 3; ++round) {
    list->JumpToDataIndex(2, 0.5f, 0.5f);
    h->Frames(1);
    list->JumpToDataIndex(0, 0.5f, 0.5f);
    h->Frames(1);
  }
  list->JumpToDataIndex(1, 0.5f, 0.5f);
  h->Frames(1);
  ASSERT_NE(Page(1), nullptr);
  EXPECT_FALSE(Page(1)->bg->gameObject()->activeSelf());
  EXPECT_EQ(Page(1)->title->text, "B");
  EXPECT_EQ(h->LogCount("Image/ministory/nowhere"), 1);
  EXPECT_EQ(knobs->currentKnob, 1) << "the dots follow the page in view";

  // Once A is complete its spare buttons lose their covers too.
  GameData::Instance().CurrentLevelPlay().SetValue(4);
  list->ReloadData();
  h->Frames(1);
  for (LevelInstance* b : Page(0)->levelInstance) EXPECT_EQ(b->bg->color, kClear);
  // Index 5 is a spare: its cover clears with the story, yet there is no level behind it to start.
  EXPECT_FALSE(Page(0)->levelInstance[5]->Btn->interactable);
}

TEST_F(Maps, WithoutAChapterTableTheMapsAreEmptyAndStillLeave) {
  ::Tavoro::Test::AssetTree assets;
  assets.Remove("ChapterDataJson.json");
  Start("Chapter", 1, assets.path());
  EXPECT_EQ(List("Canvas/Chapters")->NumberOfCells(), 0);
  ASSERT_TRUE(h->Tap("Canvas/BtnHome"));
  Settle();
  EXPECT_TRUE(Loaded("Home"));
  // There are no chapter cards to tap, so the level map is loaded directly.
  h->world().LoadScene("Level");
  Settle();
  ASSERT_TRUE(Loaded("Level"));
  EXPECT_EQ(List("Canvas/Stories")->NumberOfCells(), 0);
  EXPECT_TRUE(h->world().FindObjectOfType<KnobUI>()->knobs.empty());
}

TEST_F(Maps, PastTheLastLevelEveryChapterAndLevelIsOpen) {
  Start("Chapter", 1);
  auto table = GameData::Instance().ChapterData();
  // One past the last level lies in no chapter, so the maps must cope with a value the table does
  // not contain.
  GameData::Instance().CurrentLevelPlay().SetValue(table->LastLevel() + 1);
  auto* m = h->world().FindObjectOfType<ChapterManager>();
  m->ShowMenu();
  m->dataIndex = static_cast<int>(table->chapters.size()) - 1;
  m->JumpTo();
  h->Seconds(1);
  ASSERT_NE(ChapterCell(m->dataIndex), nullptr);
  EXPECT_TRUE(ChapterCell(m->dataIndex)->activeChapter);
  ChapterCell(m->dataIndex)->OnClick();
  Settle();
  ASSERT_TRUE(Loaded("Level"));
  for (LevelInstance* b : Page(0)->levelInstance) EXPECT_TRUE(b->IsOpen());
}

// Does without Start, because the progress has to come from the preference store instead of being
// set afterwards. The table is not fetched beforehand either, so opening the level map is what
// first needs it.
TEST_F(Maps, ALevelMapOpenedFirstThingShowsTheChapterAndPageOfTheStoredLevel) {
  h = std::make_unique<::Tavoro::Test::Harness>();
  auto store = std::make_unique<MemoryPreferenceStore>();
  store->SetInt(GameData::kCurrentLevelPlay, 1077);
  store->SetInt(GameData::kHighestLevelPass, 1077);
  // The store is filled before it is handed over, as ownership moves to GameData here.
  GameData::ResetForTests(std::move(store));
  ASSERT_NE(h->Load("Level"), nullptr);
  h->Frames(2);
  auto* map = h->world().FindObjectOfType<LevelUIManager>();
  auto table = GameData::Instance().ChapterData();
  ASSERT_TRUE(map && map->chapter);
  EXPECT_EQ(map->chapter, table->GetChapterBy(1077));
  EXPECT_EQ(map->PageInView(), 2) << "levels 1071 to 1080 are the chapter's third mini story";
  // The page begins at 1071, so 1077 is at index 1077 - 1071 = 6. Index 7 is level 1078, the first
  // closed one.
  EXPECT_EQ(Page(2)->levelInstance[6]->indexLevel, 1077);
  EXPECT_TRUE(Page(2)->levelInstance[6]->IsOpen());
  EXPECT_FALSE(Page(2)->levelInstance[7]->IsOpen());
}

// Each key press waits for the previous switch to end, so every Escape reaches the screen that has
// just opened.
TEST_F(Maps, EscapeGoesBackALevelAtATime) {
  Start("Level", 3);
  UiInput::Key("Escape");
  Settle();
  ASSERT_TRUE(Loaded("Chapter"));
  UiInput::Key("Escape");
  Settle();
  ASSERT_TRUE(Loaded("Home"));
  UiInput::Key("Escape");
  Settle();
  EXPECT_TRUE(Loaded("Home")) << "home asks nothing and stays";
}

TEST_F(Maps, DragsWheelAndKeysScrollTheMapsWithoutMakingViewsOnceWarm) {
  Start("Chapter", 1);
  auto* list = List("Canvas/Chapters");
  const Vec2 centre = UiInput::CanvasCenterOf(list->gameObject());
  UiInput::Drag(h->world(), centre + Vec2{0, -400}, centre + Vec2{0, 400}, 0.1);
  h->Seconds(3);
  const double afterFling = list->ScrollPosition();
  // The drag itself covers 800 units, from -400 to 400. A list that stopped with the pointer would
  // stay near that, so a position above 1400 shows coasting.
  EXPECT_GT(afterFling, 1400) << "a fling coasts on by inertia";
  UiInput::Wheel(h->world(), centre, {0, -3});
  h->Seconds(1);
  EXPECT_GT(list->ScrollPosition(), afterFling);
  const double afterWheel = list->ScrollPosition();
  UiInput::Key("PageDown");
  h->Seconds(1);
  EXPECT_GT(list->ScrollPosition(), afterWheel);

  // Warm: a trip over all 150 chapters and back makes no more views.
  const long made = list->stats().viewsMade;
  // Stops at 22 positions, from 0 to 147 * 700 = 102900, with a frame after each so that the list
  // can fill its viewport there.
  for (int i = 0; i < 150; i += 7) {
    list->SetScrollPosition(i * 700.0);
    h->Frames(1);
  }
  list->SetScrollPosition(0);
  h->Frames(1);
  EXPECT_EQ(list->stats().viewsMade, made);

  // The level map turns pages by drag and snaps the page into the middle.
  h->world().LoadScene("Level");
  Settle();
  auto* pages = List("Canvas/Stories");
  const Vec2 mid = UiInput::CanvasCenterOf(pages->gameObject());
  UiInput::Drag(h->world(), mid + Vec2{250, 0}, mid + Vec2{-250, 0}, 0.4);
  // Leaves time for the snap to finish; before that the page need not be centred.
  h->Seconds(2);
  auto* map = h->world().FindObjectOfType<LevelUIManager>();
  EXPECT_EQ(map->PageInView(), 1);
  EXPECT_NEAR(pages->ScrollPosition() + pages->ViewportSize() / 2, (pages->CellPosition(1) + pages->CellPosition(1, true)) / 2, 1.0);
  EXPECT_EQ(h->world().FindObjectOfType<KnobUI>()->currentKnob, 1);
  ASSERT_TRUE(h->Tap("Canvas/BtnNext"));
  h->Seconds(1);
  EXPECT_EQ(map->PageInView(), 2);
}

}  // namespace
}  // namespace Tavoro
