#pragma once

#include <functional>
#include <memory>

#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/CellTemplate.h"
#include "engine/ui/IScrollListDataSource.h"
#include "engine/ui/ScrollList.h"

namespace Tavoro {

class Chapter;
class ChapterData;
class GameObject;
class Image;
class Text;

// One card of the chapter map: the chapter's picture and name, a lock cover while it is closed.
class CellChapterInstance : public Component {
 public:
  Chapter* chapter = nullptr;
  Text* text = nullptr;
  Image* Bg = nullptr;
  Image* Bglock = nullptr;
  Image* BgUnlock = nullptr;
  // The badge of a finished chapter (optional).
  GameObject* doneBadge = nullptr;
  // The chapter's number in the table, counted from 1 (optional).
  Text* number = nullptr;
  bool activeChapter = false;

  // A stream of chapters, made on first use.
  Subject<Chapter>& observerable();

  void SetData(Chapter* chapter, bool active);
  void SetNumber(int oneBased);
  // A closed chapter does nothing; an open one becomes the current chapter and its level map opens.
  void OnClick();

 private:
  std::unique_ptr<Subject<Chapter>> subject;
};

// The chapter map: every chapter of the table as a card of a recycling list. It opens on the
// chapter of the furthest level reached.
class ChapterManager : public Component, public IScrollListDataSource {
 public:
  CellTemplate chapterCellTemplate;
  ScrollList* scroller = nullptr;
  std::shared_ptr<ChapterData> data;
  int cellViewSize = 700;
  int dataIndex = 1;
  float snapJumpToOffset = 0;
  float snapCellCenterOffset = 0;
  bool snapUseCellSpacing = false;
  ScrollList::TweenType snapTweenType = ScrollList::TweenType::Unset;
  float snapTweenTime = 0;
  ScrollList::LoopJumpDirection snapJumpDirection = ScrollList::LoopJumpDirection::Closest;
  // Where the map opens: the point of the furthest chapter's card (0 its top) put at this point of
  // the viewport (0 its top).
  float openViewportOffset = 0.5f;
  float openCellOffset = 0.5f;

  // Called by the list when a jump ends; none by default.
  const std::function<void()>& SnapJumpComplete() const { return snapJumpComplete_; }
  void SetSnapJumpComplete(std::function<void()> fn) { snapJumpComplete_ = std::move(fn); }

  void Start() override;

  void ShowMenu();
  void ClickHome();
  void JumpTo();
  // The index of the chapter the player is in (the furthest level reached), 0 without a table.
  int ProgressChapterIndex() const;

  int GetNumberOfCells(ScrollList& scroller) override;
  float GetCellViewSize(ScrollList& scroller, int dataIndex) override;
  GameObject* GetCellView(ScrollList& scroller, int dataIndex, int cellIndex) override;

 private:
  std::function<void()> snapJumpComplete_;
};

}  // namespace Tavoro
