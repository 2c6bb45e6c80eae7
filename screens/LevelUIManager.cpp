/*
 * Shows one chapter as a row of pages, each page a mini story with its level buttons, and turns
 * taps into screen switches. PickChapter chooses the chapter and builds the dots; the scroll list
 * then asks GetNumberOfCells, GetCellViewSize and GetCellView for its pages, and each page passes
 * its levels on to its buttons. The chapter must therefore be picked before the list is loaded.
 * After that, Update keeps the dots in step with the scroll position and pulls a slow page into
 * the middle, while restPage_ and turnTarget_ remember where a movement began and where it is
 * heading.
 */
#include "screens/LevelUIManager.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"

namespace Tavoro {

namespace {
// Colours of the cover over a button: fully transparent when nothing is to be greyed, the lighter
// grey for a level not reached, the darker one for a button without a level.
constexpr Color kClear{1, 1, 1, 0};
constexpr Color kGreyLevel{0.7f, 0.7f, 0.7f, 1};
constexpr Color kGreySpare{0.4f, 0.4f, 0.4f, 1};

// Gives nothing while a switch is running, so a second tap on any button that asks here cannot
// start another one.
ScreenTransition* FreeTransition() {
  auto* t = ScreenTransition::Singleton();
  return t && !t->IsSwitching() ? t : nullptr;
}
}  // namespace

// ----- LevelInstance -----

void LevelInstance::Awake() {
  Btn = GetComponent<Button>();
  face_ = GetComponent<Image>();
  // Kept before SetValue can replace it: a button reused for a level not yet won needs the
  // template's face back.
  if (face_) openSprite_ = face_->sprite;
  if (gameObject()->childCount() > 0)
    if (GameObject* first = gameObject()->GetChild(0)) bg = first->GetComponent<Image>();
  level = GetComponentInChildren<Text>(true);
  if (Btn) Btn->AddListener([this] { OnClick(); });
}

void LevelInstance::SetValue(int index, int level1, bool completeStory) {
  // Each call sets every part again, because a recycled page still carries the look of the story
  // it showed before.
  indexLevel = level1;
  const int highest = GameData::Instance().HighestLevelPass();
  // The index test is needed for spare buttons: they come with level -1, which the comparison with
  // the highest level alone could let through.
  open_ = index >= 0 && highest >= level1;
  if (Btn) Btn->interactable = open_;
  if (level) level->SetText(index < 0 ? std::string() : std::to_string(index + 1));
  // A complete story removes the cover and the lock but does not open the button; only open_
  // decides that.
  if (bg) bg->color = (open_ || completeStory) ? kClear : (index >= 0 ? kGreyLevel : kGreySpare);
  // With the highest level at 12, level 10 gets the done face, level 12 is open with the normal
  // face, and level 13 is closed.
  if (face_) face_->SetSprite(doneSprite && index >= 0 && level1 < highest ? doneSprite : openSprite_);
  if (lockIcon) lockIcon->SetActive(!open_ && index >= 0 && !completeStory);
}

void LevelInstance::OnClick() {
  if (!open_) return;
  auto* t = FreeTransition();
  if (!t) return;
  // Copied out so that the switch does not depend on this button, which may show another level or
  // be gone by the time the step runs.
  const int target = indexLevel;
  t->SwitchScreen([target] {
    GameData::Instance().CurrentLevelPlay().SetValue(target);
    SwitchScene::LoadGameplay();
  });
}

TAVORO_COMPONENT(LevelInstance, "") {
  t.Field("doneSprite", &LevelInstance::doneSprite);
  t.Field("lockIcon", &LevelInstance::lockIcon);
  t.Method("OnClick", &LevelInstance::OnClick);
}

// ----- CellMiniStoryInstance -----

void CellMiniStoryInstance::Awake() { levelInstance = GetComponentsInChildren<LevelInstance>(true); }

void CellMiniStoryInstance::SetData(const MiniStory* story) {
  // With three levels and five buttons, the last two are set as spare; levels beyond the number of
  // buttons are not shown. A null story makes all of them spare.
  const int n = story ? static_cast<int>(story->levelDataText.size()) : 0;
  const bool complete = story && story->Complete;
  for (int k = 0; k < static_cast<int>(levelInstance.size()); ++k) {
    LevelInstance* button = levelInstance[static_cast<std::size_t>(k)];
    if (k < n)
      button->SetValue(k, story->levelDataText[static_cast<std::size_t>(k)].level, complete);
    else
      button->SetValue(-1, -1, complete);
  }
  if (title) title->SetText(story ? story->nameStory : std::string());
  if (bg) {
    // A missing picture leaves the plain page (the loader names the path once).
    auto picture = story ? story->bgMiniStory() : nullptr;
    bg->SetSprite(picture);
    bg->gameObject()->SetActive(picture != nullptr);
  }
}

TAVORO_COMPONENT(CellMiniStoryInstance, "") {
  t.Field("bg", &CellMiniStoryInstance::bg);
  t.Field("title", &CellMiniStoryInstance::title);
}

// ----- KnobUI -----

void KnobUI::SpawnKnobs(int count) {
  for (GameObject* old : spawned_) {
    // Switched off as well as destroyed, so the search for active pictures below cannot pick up an
    // old dot that still hangs in the tree.
    old->SetActive(false);
    GameObject::Destroy(old);
  }
  spawned_.clear();
  currentKnob = 0;
  if (instance && count > 0) {
    const CellTemplate dot = CellTemplate::FromNode(instance);
    GameObject* parent = instance->parent() ? instance->parent() : gameObject();
    for (int i = 0; i < count; ++i) {
      auto made = dot.Make(World::Current());
      if (!made) break;
      made->SetActive(true);
      if (GameObject* attached = World::Current().Attach(std::move(made), parent)) spawned_.push_back(attached);
    }
    // A centred row around where the template sits.
    const Vec2 at = instance->transform().rect().anchoredPosition;
    // Three dots with spacing 64 around x = 0 start at -64 and stand at -64, 0 and 64. The count
    // is of dots really made, so the row stays centred if making them stopped early.
    const float first = at.x - spacing * static_cast<float>(spawned_.size() - 1) / 2;
    for (std::size_t i = 0; i < spawned_.size(); ++i)
      spawned_[i]->transform().SetAnchoredPosition({first + spacing * static_cast<float>(i), at.y});
  } else if (count > 0) {
    spdlog::warn("KnobUI {}: no dot template", gameObject()->Path());
  }
  // Gathered by search rather than from spawned_, so dots placed by hand count too when there is
  // no template. The template itself is left out as long as it is inactive.
  knobs.clear();
  for (Image* picture : GetComponentsInChildren<Image>(false))
    if (picture->gameObject()->activeInHierarchy()) knobs.push_back(picture);
}

void KnobUI::SetCurrentKnob(int index) {
  const int n = static_cast<int>(knobs.size());
  // The old dot is reset before the new one is marked, so passing the same index twice leaves it
  // marked. An index out of range marks nothing.
  if (currentKnob >= 0 && currentKnob < n) knobs[static_cast<std::size_t>(currentKnob)]->color = normalColor;
  if (index >= 0 && index < n) knobs[static_cast<std::size_t>(index)]->color = markedColor;
  currentKnob = index;
}

TAVORO_COMPONENT(KnobUI, "") {
  t.Field("instance", &KnobUI::instance);
  t.Field("normalColor", &KnobUI::normalColor);
  t.Field("markedColor", &KnobUI::markedColor);
  t.Field("spacing", &KnobUI::spacing);
}

// ----- LevelUIManager -----

void LevelUIManager::Start() {
  storyCellTemplate = CellTemplate::FromPath(storyCellTemplatePath);
  if (!scroller) {
    spdlog::error("LevelUIManager {}: no scroll list", gameObject()->Path());
    // Leaving here also means no key handler is added, which lets that handler use scroller
    // without a test.
    return;
  }
  scroller->SetDataSource(this);
  PickChapter();
  // Opens on the furthest page at once: only the pages in sight there are filled.
  const int page = ProgressPage();
  if (page > 0) {
    scroller->ReloadDataAt(page, 0.5f, 0.5f);
    // PickChapter has marked dot 0, which is wrong for a map opened on a later page.
    FollowDots();
  } else {
    scroller->ReloadData();
  }
  World::Current().scheduler().After(1.0, lifetime(), [this] { delayStart = true; });
  // Update measures a small push from this page, so it has to match the page the map opened on.
  restPage_ = page;
  AddTo(UiInput::OnKey([this](const std::string& key) {
    if (!isActiveAndEnabled()) return false;
    if (key == "Escape") ClickChapter();
    // Keys turn whole pages (the list alone would move a key step and spring back).
    else if (key == "Left" || key == "PageUp") ClickPrevStory();
    else if (key == "Right" || key == "PageDown") ClickNextStory();
    else if (key == "Home") TurnTo(0);
    else if (key == "End") TurnTo(scroller->NumberOfCells() - 1);
    else return false;
    return true;
  }));
}

void LevelUIManager::LoadStories() {
  PickChapter();
  if (scroller) scroller->ReloadData();
}

// With no chapter found, the title is empty, no dots are made and GetNumberOfCells gives the list
// zero pages.
void LevelUIManager::PickChapter() {
  auto& profile = GameData::Instance();
  const int level = profile.CurrentLevelPlay().Value();
  auto table = profile.ChapterData();
  chapter = profile.CurrentChapter();
  // Nothing chosen yet, or the chosen chapter went with an older table: the current level's.
  if (!chapter && table) chapter = table->ChapterOfProgress(level);
  if (chapterTitle) chapterTitle->SetText(chapter ? chapter->nameChapter : std::string());
  if (!knobUI) knobUI = GetComponentInChildren<KnobUI>(true);
  const int stories = chapter ? static_cast<int>(chapter->miniStories.size()) : 0;
  if (knobUI) {
    knobUI->SpawnKnobs(stories);
    knobUI->SetCurrentKnob(0);
  }
}

int LevelUIManager::ProgressPage() const {
  if (!chapter) return 0;
  const int highest = GameData::Instance().HighestLevelPass();
  // Returns the first mini story that knows the furthest level. Zero also stands for "not in this
  // chapter", so such a chapter opens on its first page.
  for (int i = 0; i < static_cast<int>(chapter->miniStories.size()); ++i)
    if (chapter->miniStories[static_cast<std::size_t>(i)].getMiniStoryBy(highest)) return i;
  return 0;
}

int LevelUIManager::PageInView() const {
  if (!scroller || scroller->NumberOfCells() == 0) return 0;
  // With pages of 900 laid end to end and a view of 1080, position 810 puts the middle at 1350.
  // Page centres are 450, 1350 and so on, so page 1 is nearest. On a tie the lower page wins.
  const double middle = scroller->ScrollPosition() + scroller->ViewportSize() / 2;
  int best = 0;
  double bestDistance = HUGE_VAL;
  for (int i = 0; i < scroller->NumberOfCells(); ++i) {
    const double centre = (scroller->CellPosition(i) + scroller->CellPosition(i, true)) / 2;
    const double d = std::abs(centre - middle);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void LevelUIManager::FollowDots() {
  if (!knobUI || !scroller || scroller->NumberOfCells() == 0) return;
  const int page = PageInView();
  // Runs each frame, so the dots are repainted only when the page has changed.
  if (page != knobUI->currentKnob) knobUI->SetCurrentKnob(page);
}

double LevelUIManager::RestPosition(int page) const {
  const double centre = (scroller->CellPosition(page) + scroller->CellPosition(page, true)) / 2;
  // In the same layout, page 0 would rest at 450 - 540 = -90 and is held at 0, while page 1 rests
  // at 810. Without the limits, an end page would have a resting place the list cannot reach, and
  // Update would keep pulling towards it.
  return std::clamp(centre - scroller->ViewportSize() / 2, 0.0, scroller->ScrollSize());
}

void LevelUIManager::Update() {
  if (!scroller) return;
  FollowDots();
  // Snapping waits for the finger and for a running turn; without the tween test, each frame would
  // start the jump anew.
  if (snapSpeed <= 0 || scroller->IsDragging() || scroller->IsTweening() || scroller->NumberOfCells() == 0) return;
  if (std::abs(scroller->Velocity()) > snapSpeed) return;
  int page = PageInView();
  const double position = scroller->ScrollPosition();
  // Half a unit counts as arrived, so rounding cannot set off endless tiny jumps. Only here does a
  // page become the new starting point for a push.
  if (std::abs(RestPosition(page) - position) <= 0.5) {
    restPage_ = page;
    return;
  }
  // A short push (a wheel notch, an arrow key, a small drag) still turns the page it started from.
  if (page == restPage_) {
    const double off = position - RestPosition(restPage_);
    // With the defaults the limit is 0.12 * 900 = 108 units: a push of 120 to the right goes on to
    // the next page although the old one is still nearest, and a push of 60 springs back.
    if (std::abs(off) > snapNudge * static_cast<double>(cellViewSize))
      page = std::clamp(restPage_ + (off > 0 ? 1 : -1), 0, scroller->NumberOfCells() - 1);
  }
  turnTarget_ = page;
  scroller->JumpToDataIndex(page, 0.5f, 0.5f, false, Ease::OutQuad, snapTime);
}

void LevelUIManager::TurnTo(int page) {
  if (!scroller || scroller->NumberOfCells() == 0) return;
  // Holds a step past either end on the end page. The empty list has to be ruled out first, as the
  // upper limit would then be -1.
  page = std::clamp(page, 0, scroller->NumberOfCells() - 1);
  turnTarget_ = page;
  scroller->JumpToDataIndex(page, 0.5f, 0.5f, false, Ease::InOutSine, pageTurnTime);
}

// A second press during a turn goes on from where the first one is heading.
int LevelUIManager::AimedPage() const { return scroller && scroller->IsTweening() && turnTarget_ >= 0 ? turnTarget_ : PageInView(); }

// From page 2, two quick presses aim at 3 and then 4, because the second counts from the turn's
// target and not from the page in view. TurnTo does the range check.
void LevelUIManager::ClickNextStory() { TurnTo(AimedPage() + 1); }
void LevelUIManager::ClickPrevStory() { TurnTo(AimedPage() - 1); }

void LevelUIManager::ClickChapter() {
  if (auto* t = FreeTransition()) t->SwitchScreen([] { SwitchScene::LoadChapter(); });
}

void LevelUIManager::ClickHome() {
  if (auto* t = FreeTransition()) t->SwitchScreen([] { SwitchScene::LoadHome(); });
}

int LevelUIManager::GetNumberOfCells(ScrollList&) { return chapter ? static_cast<int>(chapter->miniStories.size()) : 0; }

float LevelUIManager::GetCellViewSize(ScrollList&, int dataIndex) {
  jumpDataIndex = dataIndex;
  doneSetIndex = true;
  doneSetTimer_.Cancel();
  doneSetTimer_ = World::Current().scheduler().After(1.0, lifetime(), [this] { doneSetIndex = false; });
  // The same width for every page; Update takes its push limit as a share of this number.
  return static_cast<float>(cellViewSize);
}

GameObject* LevelUIManager::GetCellView(ScrollList& list, int dataIndex, int) {
  GameObject* view = list.GetCellView(storyCellTemplate);
  // An index outside the chapter gives back the cell as the list supplied it, without filling it.
  if (!view || !chapter || dataIndex < 0 || dataIndex >= static_cast<int>(chapter->miniStories.size())) return view;
  if (auto* cell = view->GetComponent<CellMiniStoryInstance>()) cell->SetData(&chapter->miniStories[static_cast<std::size_t>(dataIndex)]);
  jumpDataIndex = dataIndex;
  return view;
}

// LoadStories is listed for callers outside this class; Start does its own picking because it may
// open on a later page.
TAVORO_COMPONENT(LevelUIManager, "") {
  t.Field("storyCellTemplatePath", &LevelUIManager::storyCellTemplatePath);
  t.Field("scroller", &LevelUIManager::scroller);
  t.Field("cellViewSize", &LevelUIManager::cellViewSize);
  t.Field("knobUI", &LevelUIManager::knobUI);
  t.Field("chapterTitle", &LevelUIManager::chapterTitle);
  t.Field("snapSpeed", &LevelUIManager::snapSpeed);
  t.Field("snapTime", &LevelUIManager::snapTime);
  t.Field("snapNudge", &LevelUIManager::snapNudge);
  t.Field("pageTurnTime", &LevelUIManager::pageTurnTime);
  t.Method("LoadStories", &LevelUIManager::LoadStories);
  t.Method("ClickChapter", &LevelUIManager::ClickChapter);
  t.Method("ClickHome", &LevelUIManager::ClickHome);
  t.Method("ClickNextStory", &LevelUIManager::ClickNextStory);
  t.Method("ClickPrevStory", &LevelUIManager::ClickPrevStory);
}

}  // namespace Tavoro
