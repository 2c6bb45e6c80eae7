#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/CellTemplate.h"
#include "engine/ui/IScrollListDataSource.h"

namespace Tavoro {

class Button;
class Chapter;
class GameObject;
class Image;
class MiniStory;
class ScrollList;
struct Sprite;
class Text;

// One level button of a mini-story page. Its label is its place in the mini story (from 1), its
// cover greys it out while the level is beyond the furthest level reached.
class LevelInstance : public Component {
 public:
  int indexLevel = -1;
  Text* level = nullptr;
  Image* bg = nullptr;
  Button* Btn = nullptr;
  // The button's face for a level already won (optional); the template's face otherwise.
  std::shared_ptr<Sprite> doneSprite;
  // A small lock shown on a level not reached yet (optional).
  GameObject* lockIcon = nullptr;

  void Awake() override;
  void SetValue(int index, int level1, bool completeStory);
  void OnClick();
  bool IsOpen() const { return open_; }

 private:
  Image* face_ = nullptr;
  std::shared_ptr<Sprite> openSprite_;
  bool open_ = false;
};

// One page of the level map: a mini story's picture and its row of level buttons.
class CellMiniStoryInstance : public Component {
 public:
  std::vector<LevelInstance*> levelInstance;
  Image* bg = nullptr;
  // The mini story's name (optional).
  Text* title = nullptr;

  void Awake() override;
  void SetData(const MiniStory* miniStory);
};

// The page dots under the level map.
class KnobUI : public Component {
 public:
  std::vector<Image*> knobs;
  int currentKnob = 0;
  // The dot template, an inactive child.
  GameObject* instance = nullptr;
  Color normalColor = Color::White();
  Color markedColor{0, 0, 0, 1};
  // Distance between neighbouring dots, laid out in a centred row.
  float spacing = 64;

  void SpawnKnobs(int count);
  void SetCurrentKnob(int index);

 private:
  std::vector<GameObject*> spawned_;
};

// The level map of the current chapter: one page per mini story on a horizontal recycling list,
// dots for the page in view, a page snaps into the middle once a fling has slowed down.
class LevelUIManager : public Component, public IScrollListDataSource {
 public:
  CellTemplate storyCellTemplate;
  std::string storyCellTemplatePath;
  ScrollList* scroller = nullptr;
  Chapter* chapter = nullptr;
  int cellViewSize = 900;
  int jumpDataIndex = 0;
  KnobUI* knobUI = nullptr;
  // The chapter's name (optional).
  Text* chapterTitle = nullptr;
  // Below this speed (units per second) a page is drawn into the middle; 0: no snapping.
  float snapSpeed = 900;
  float snapTime = 0.28f;
  // A page pushed further than this share of its width goes on to its neighbour.
  float snapNudge = 0.12f;
  float pageTurnTime = 0.35f;

  void Start() override;
  void Update() override;

  void LoadStories();
  void ClickChapter();
  void ClickHome();
  // The neighbouring pages.
  void ClickNextStory();
  void ClickPrevStory();
  // The page whose middle is nearest the middle of the view.
  int PageInView() const;
  // The page the map opens on: the mini story of the furthest level reached, when it is in this chapter.
  int ProgressPage() const;

  int GetNumberOfCells(ScrollList& scroller) override;
  float GetCellViewSize(ScrollList& scroller, int dataIndex) override;
  GameObject* GetCellView(ScrollList& scroller, int dataIndex, int cellIndex) override;

 private:
  // The chapter shown, its title and its page dots (the list itself is not filled here).
  void PickChapter();
  void TurnTo(int page);
  double RestPosition(int page) const;
  int AimedPage() const;
  int restPage_ = 0;
  int turnTarget_ = -1;
  void FollowDots();
  bool doneSetIndex = false;
  bool delayStart = false;
  TimerHandle doneSetTimer_;
};

}  // namespace Tavoro
