/*
 * Shows the chapters as cards in a recycling scroll list and turns presses into scene switches.
 * Start hands the manager to the list as its data source; the list then asks it for the number,
 * size and view of cells. GetCellView writes a chapter and its open or locked state into a card,
 * which keeps both for a later OnClick. Leaving, by a card or by home, goes through
 * ScreenTransition and is ignored while a switch is running.
 */
#include "screens/ChapterManager.h"

#include <unordered_map>

#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/EaseNames.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"

namespace Tavoro {

// ----- CellChapterInstance -----

Subject<Chapter>& CellChapterInstance::observerable() {
  // Later calls return the same subject, so all subscribers share one stream.
  if (!subject) subject = std::make_unique<Subject<Chapter>>();
  return *subject;
}

// Cards are reused for other chapters, so each part is set both ways here, on or off. A null
// chapter empties the name and hides the picture and the badge.
void CellChapterInstance::SetData(Chapter* c, bool active) {
  chapter = c;
  activeChapter = active;
  if (text) text->SetText(c ? c->nameChapter : std::string());
  if (Bglock) Bglock->gameObject()->SetActive(!active);
  if (BgUnlock) {
    // A missing picture leaves the plain card (the loader names the path once).
    auto picture = c ? c->bgChapter() : nullptr;
    // A null picture is passed on too, so a reused card does not keep the previous chapter's one.
    BgUnlock->SetSprite(picture);
    BgUnlock->gameObject()->SetActive(picture != nullptr);
  }
  if (doneBadge) doneBadge->SetActive(c && c->Complete);
}

void CellChapterInstance::SetNumber(int oneBased) {
  if (number) number->SetText(std::to_string(oneBased));
}

void CellChapterInstance::OnClick() {
  if (!activeChapter || !chapter) return;
  auto* t = ScreenTransition::Singleton();
  if (!t || t->IsSwitching()) return;
  // Stored before the switch starts: the callback below captures nothing, so the choice travels
  // through GameData.
  GameData::Instance().SetCurrentChapter(chapter);
  t->SwitchScreen([] { SwitchScene::LoadLevel(); });
}

// chapter and activeChapter are left out: SetData fills them at run time.
TAVORO_COMPONENT(CellChapterInstance, "") {
  t.Field("text", &CellChapterInstance::text);
  t.Field("Bg", &CellChapterInstance::Bg);
  t.Field("Bglock", &CellChapterInstance::Bglock);
  t.Field("BgUnlock", &CellChapterInstance::BgUnlock);
  t.Field("doneBadge", &CellChapterInstance::doneBadge);
  t.Field("number", &CellChapterInstance::number);
  t.Method("OnClick", &CellChapterInstance::OnClick);
}

// ----- ChapterManager -----

void ChapterManager::Start() {
  if (!scroller) {
    spdlog::error("ChapterManager {}: no scroll list", gameObject()->Path());
    return;
  }
  scroller->SetDataSource(this);
  // Opens on the furthest chapter at once: only the cards in sight there are filled.
  data = GameData::Instance().ChapterData();
  // The table has to be set by now, because ProgressChapterIndex and the cell callbacks read it.
  // With both offsets at their default 0.5, the middle of the card is aimed at the middle of the
  // viewport.
  scroller->ReloadDataAt(ProgressChapterIndex(), openViewportOffset, openCellOffset, snapUseCellSpacing);
  AddTo(UiInput::OnKey([this](const std::string& key) {
    if (key != "Escape" || !isActiveAndEnabled()) return false;
    ClickHome();
    return true;
  }));
}

void ChapterManager::ShowMenu() {
  data = GameData::Instance().ChapterData();
  if (scroller) scroller->ReloadData();
}

int ChapterManager::ProgressChapterIndex() const {
  if (!data || data->chapters.empty()) return 0;
  const Chapter* c = data->ChapterOfProgress(GameData::Instance().HighestLevelPass());
  if (!c) return 0;
  // Pointer difference as index: a pointer to chapters[4] gives 4. This holds only while
  // ChapterOfProgress returns an element of this same vector, not a copy.
  return static_cast<int>(c - data->chapters.data());
}

void ChapterManager::ClickHome() {
  auto* t = ScreenTransition::Singleton();
  if (!t || t->IsSwitching()) return;
  t->SwitchScreen([] { SwitchScene::LoadHome(); });
}

void ChapterManager::JumpTo() {
  if (!scroller) return;
  // dataIndex counts from 0, so its default of 1 means the second card.
  scroller->JumpToDataIndex(dataIndex, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing, snapTweenType, snapTweenTime,
                            snapJumpComplete_, snapJumpDirection);
}

int ChapterManager::GetNumberOfCells(ScrollList&) { return data ? static_cast<int>(data->chapters.size()) : 0; }

float ChapterManager::GetCellViewSize(ScrollList&, int) { return static_cast<float>(cellViewSize); }

GameObject* ChapterManager::GetCellView(ScrollList& list, int i, int) {
  GameObject* view = list.GetCellView(chapterCellTemplate);
  // The view is fetched before this check, so an index out of range still returns a cell, just not
  // filled here.
  if (!view || !data || i < 0 || i >= static_cast<int>(data->chapters.size())) return view;
  auto& chapters = data->chapters;
  // The first chapter is open from the outset, any other once the one before it is complete. With
  // 0 and 1 complete and 2 not, cards 0 to 2 are open and 3 is locked.
  const bool open = i <= 0 || chapters[static_cast<std::size_t>(i - 1)].Complete;
  if (auto* cell = view->GetComponent<CellChapterInstance>()) {
    cell->SetData(&chapters[static_cast<std::size_t>(i)], open);
    cell->SetNumber(i + 1);
  }
  return view;
}

TAVORO_COMPONENT(ChapterManager, "") {
  t.Field("chapterCellTemplate", &ChapterManager::chapterCellTemplate);
  t.Field("scroller", &ChapterManager::scroller);
  t.Field("cellViewSize", &ChapterManager::cellViewSize);
  t.Field("dataIndex", &ChapterManager::dataIndex);
  t.Field("snapJumpToOffset", &ChapterManager::snapJumpToOffset);
  t.Field("snapCellCenterOffset", &ChapterManager::snapCellCenterOffset);
  t.Field("snapUseCellSpacing", &ChapterManager::snapUseCellSpacing);
  t.Field("snapTweenType", &ChapterManager::snapTweenType);
  t.Field("snapTweenTime", &ChapterManager::snapTweenTime);
  t.Field("snapJumpDirection", &ChapterManager::snapJumpDirection);
  t.Field("openViewportOffset", &ChapterManager::openViewportOffset);
  t.Field("openCellOffset", &ChapterManager::openCellOffset);
  t.Method("ShowMenu", &ChapterManager::ShowMenu);
  t.Method("ClickHome", &ChapterManager::ClickHome);
  t.Method("JumpTo", &ChapterManager::JumpTo);
}

}  // namespace Tavoro
