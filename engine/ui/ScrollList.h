#pragma once

#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CellTemplate.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollListDataSource.h"

namespace Tavoro {

class Tween;

// A recycling scroll list on a UI node: its rectangle is the viewport, clipped so that nothing
// outside it is drawn. A data source (IScrollListDataSource) gives the number of cells, each
// cell's size along the scroll axis and each cell's view; only the cells in view plus
// `lookAhead` on either side have a view, and a view leaving the screen goes back to a pool of
// its template, to be filled again for the next cell that comes in. Once the pool is warm,
// scrolling makes and destroys no object.
//
// Positions are along the scroll axis in the list's units: 0 shows the start of the content (the
// top of a vertical list, the left of a horizontal one) at the start of the viewport, and
// ScrollSize() the end at its end. Views are children of the list's node, placed along the axis
// with their length set to the cell size; across the axis they keep the anchors and size of their
// template (stretch it to fill the list's width or height).
//
// Input: touch and mouse drags with inertia (the release speed is measured over the last tenth of
// a second and decays exponentially by `decelerationRate`), a soft elastic stop at the ends, the
// mouse wheel, and the keys Up/Down (Left/Right for a horizontal list), PageUp/PageDown, Home and
// End. Keys go to the list last pressed or wheeled, else to any list that nothing covers. Every
// motion runs on game time (Time::deltaTime and the tween facility).
//
// A looping list repeats its cells without end (no padding, no ends); jumps then go the way
// their direction says (Closest: the shorter way round).
//
// A screen controller feeds a list like this (fields set in its scene file: the list as
// {"ref": "Path/To/List"}, the template as "Prefabs/..." or {"ref": "Path/To/Node"}, a tween type
// as an ease name such as "OutQuad"):
//
//   void Awake() override { scroller->SetDataSource(this); scroller->ReloadData(); }
//   int GetNumberOfCells(ScrollList&) override { return count; }
//   float GetCellViewSize(ScrollList&, int) override { return cellViewSize; }
//   GameObject* GetCellView(ScrollList& s, int dataIndex, int) override {
//     GameObject* view = s.GetCellView(cellTemplate);   // recycled or new, already active
//     if (view) view->GetComponent<MyCell>()->SetData(items[dataIndex]);
//     return view;
//   }
//   void JumpTo() { scroller->JumpToDataIndex(dataIndex, jumpOffset, cellOffset, useSpacing, tweenType, tweenTime, onDone); }
//
// Components on a view wake once, when the view is first made; after that a view is switched off
// when its cell leaves and on again (OnDisable / OnEnable) just before the source refills it.
class ScrollList : public Component, public IDragHandler {
 public:
  enum class Orientation { Vertical = 0, Horizontal = 1 };
  // The motion of a jump: an ease of the tween facility by name ("OutQuad", "Linear"...). The
  // first value, Unset, is the facility's default ease.
  using TweenType = Ease;
  // Which way a jump travels in a looping list: the shorter way round, or always toward later
  // (Forward) or earlier (Backward) cells. A list that does not loop has one way only.
  enum class LoopJumpDirection { Closest = 0, Forward = 1, Backward = 2 };

  Orientation orientation = Orientation::Vertical;
  // Gap between neighbouring cells (0 or more).
  float spacing = 0;
  // Room before the first cell and after the last one.
  float paddingStart = 0;
  float paddingEnd = 0;
  // How far beyond each end of the viewport cells keep (or get) their views.
  float lookAhead = 200;
  bool loop = false;
  // A released drag keeps its speed and slows down (false: it stops where it is let go).
  bool inertia = true;
  // The share of the speed a fling keeps after one second.
  float decelerationRate = 0.135f;
  // A fling is never faster than this (units per second).
  float maxFlingSpeed = 12000;
  // Drags past an end stretch softly and spring back (false: hard stops).
  bool elastic = true;
  // Time constant of the spring back, in seconds (it settles in about five of them).
  float elasticity = 0.08f;
  // Distance of one wheel notch, and of one arrow key press.
  float wheelStep = 200;
  float keyStep = 160;
  // Length of the smooth motion of a wheel notch or a key.
  float keyScrollTime = 0.18f;
  // Clip drawing (and taps) to the viewport (adds a RectMask to the node).
  bool clipToViewport = true;
  // Take the arrow, page, Home and End keys.
  bool keyboard = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Runs the pending reload, follows a change of the viewport's size and moves the content by its
  // inertia or its spring.
  void Update() override;

  // The source of cells; a component source ends with its component. Setting it schedules a
  // reload for the next frame (unless ReloadData is called first).
  void SetDataSource(IScrollListDataSource* source);
  IScrollListDataSource* dataSource() const;
  // Asks the source again for the count and every size and refills every view. keepPosition:
  // stay at the same place (clamped to the new content) instead of going back to the start.
  // Stops any motion; a running jump ends (its completion runs). A list that is not active fills
  // its views on its first frame back. Asked from inside the source, it runs once the current
  // fill is over.
  void ReloadData(bool keepPosition = false);
  // ReloadData, opening straight at a data index placed as an instant JumpToDataIndex would place
  // it: only the views in sight there are filled, none at the start first.
  void ReloadDataAt(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing = false);
  // Refills the views in sight without asking for sizes again.
  void RefreshActiveCellViews();
  // For the data source: a view of the template, from the pool when one is free, else a new one,
  // active and attached to the list. None for an empty or broken template (logged once).
  GameObject* GetCellView(const CellTemplate& cellTemplate);

  // Scrolls so that the point `cellOffset` of the cell (0 its start, 1 its end) lands at the point
  // `scrollerOffset` of the viewport (0 its start, 1 its end), as far as the ends allow. useSpacing:
  // the cell's box takes in the spacing on each side that has a neighbour. The motion takes
  // `tweenTime` seconds with the ease `tweenType` (0: at once). `jumpComplete` runs exactly once
  // when the jump ends: when it lands, or when a touch, another jump or a reload stops it early
  // (not when the list is destroyed). `direction` applies to looping lists only. An index outside
  // the cells is clamped with a log line; with no cells the completion runs at once.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = false,
                       TweenType tweenType = TweenType::Unset, float tweenTime = 0,
                       std::function<void()> jumpComplete = nullptr,
                       LoopJumpDirection direction = LoopJumpDirection::Closest);

  // The view showing a data index (the first one in a looping list), none when it is not in sight.
  GameObject* GetCellViewAtDataIndex(int dataIndex) const;
  // The data index a view shows, -1 for a view that is not in sight.
  int DataIndexOf(const GameObject* view) const;
  // The views in sight with their data indexes, in cell order.
  std::vector<std::pair<int, GameObject*>> ActiveCellViews() const;
  int NumberOfCells() const { return count_; }
  // A cell's size as the source gave it at the last reload (0 outside the cells).
  float CellSize(int dataIndex) const;
  // Where a cell starts (or ends) along the content, padding and spacing included.
  double CellPosition(int dataIndex, bool end = false) const;

  double ScrollPosition() const { return position_; }
  // Moves at once (clamped to the ends unless the list loops) and stops any motion.
  void SetScrollPosition(double position);
  // The furthest resting position (0 when everything fits; unbounded when looping).
  double ScrollSize() const;
  // Length of the content: padding, cells and spacing (one round of a looping list).
  double ContentSize() const { return content_; }
  // Length of the viewport along the scroll axis.
  double ViewportSize() const;

  // Units per second the content moves by inertia or spring (0 while dragged or at rest).
  float Velocity() const { return static_cast<float>(velocity_); }
  bool IsDragging() const { return dragging_; }
  // A jump, wheel or key motion is running.
  bool IsTweening() const { return tween_ != nullptr; }
  bool IsMoving() const;
  // Stops every motion where it is (a running jump ends and its completion runs).
  void StopMotion();

  // Runs after every change of the position.
  std::function<void(ScrollList&, double position)> onScrolled;

  struct Stats {
    long viewsMade = 0;   // views made from templates so far
    long cellsShown = 0;  // times a cell came into view
    long cellsHidden = 0;
    int activeViews = 0;
    int pooledViews = 0;
  };
  Stats stats() const;

  bool OnPointerPress(Vec2 canvasPoint) override;
  bool AcceptsDrag(Vec2 movement) override;
  void OnDrag(Vec2 canvasPoint) override;
  void OnPointerRelease(Vec2 canvasPoint, bool dragged) override;
  bool OnWheel(Vec2 notches) override;

 private:
  struct Live {
    long long cellIndex;
    int dataIndex;
    GameObject* view;
    Lifetime life;
    const void* key;  // its pool; none for a view the list did not make
  };
  struct Pool {
    const void* key;
    std::vector<std::pair<GameObject*, Lifetime>> free;
  };
  struct Sample {
    double time;
    double position;
  };

  IScrollListDataSource* Source() const;
  bool Looping() const { return loop && count_ > 0 && content_ > 0; }
  bool CanScroll() const;
  double CellStart(long long cellIndex) const;
  int DataIndexOfCell(long long cellIndex) const;
  void VisibleRange(double lo, double hi, long long& first, long long& last) const;
  void Layout();
  void LayoutPass();
  GameObject* Show(long long cellIndex, int dataIndex);
  void Hide(size_t liveIndex);
  void HideAll();
  void Place(const Live& cell) const;
  Pool& PoolFor(const void* key);
  void SetPositionInternal(double position);
  void NormaliseLoop();
  double ClampToEnds(double position) const;
  double Rubber(double raw) const;
  double Unrubber(double position) const;
  double AxisOf(Vec2 canvasPoint) const;
  void AddSample();
  double ReleaseVelocity() const;
  void StartTween(double target, float seconds, Ease ease, std::function<void()> done, bool keyMotion);
  void StopTween();
  void CancelDrag();
  void ScrollBy(double delta);
  double JumpTarget(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, LoopJumpDirection direction) const;
  bool HandleKey(const std::string& key);
  bool HasKeyFocus() const;
  void WarnOnce(int what, const std::string& text);

  IScrollListDataSource* source_ = nullptr;
  Lifetime sourceLife_;
  bool sourceBound_ = false;  // the source is a component whose life is followed
  bool reloadPending_ = false;
  bool inLayout_ = false;
  bool relayout_ = false;
  bool reloadAfterLayout_ = false;
  bool reloadKeep_ = false;
  struct OpenAt {
    int dataIndex = 0;
    float scrollerOffset = 0, cellOffset = 0;
    bool useSpacing = false;
  };
  std::optional<OpenAt> openAt_;

  int count_ = 0;
  std::vector<float> sizes_;
  std::vector<double> starts_;
  double content_ = 0;
  double position_ = 0;
  double viewport_ = -1;

  std::vector<Live> live_;
  std::vector<Pool> pools_;
  std::vector<GameObject*> handedOut_;
  std::unordered_map<const GameObject*, const void*> keyOf_;
  long viewsMade_ = 0;
  long shown_ = 0;
  long hidden_ = 0;

  double velocity_ = 0;
  bool pointerDown_ = false;
  bool dragging_ = false;
  double pressAxis_ = 0;
  double dragRawStart_ = 0;
  std::array<Sample, 64> samples_{};
  int sampleCount_ = 0;
  int sampleNext_ = 0;

  std::shared_ptr<Tween> tween_;
  double tweenFrom_ = 0;
  double tweenTo_ = 0;
  bool keyMotion_ = false;
  std::function<void()> jumpDone_;

  Subscription keys_;
  unsigned warned_ = 0;
};

// Files name the list's enums: "Vertical" / "Horizontal", "Closest" / "Forward" / "Backward".
template <> struct EnumNames<ScrollList::Orientation> {
  static bool Parse(const std::string& s, ScrollList::Orientation& v) {
    if (s == "Vertical") v = ScrollList::Orientation::Vertical;
    else if (s == "Horizontal") v = ScrollList::Orientation::Horizontal;
    else return false;
    return true;
  }
};
template <> struct EnumNames<ScrollList::LoopJumpDirection> {
  static bool Parse(const std::string& s, ScrollList::LoopJumpDirection& v) {
    if (s == "Closest") v = ScrollList::LoopJumpDirection::Closest;
    else if (s == "Forward") v = ScrollList::LoopJumpDirection::Forward;
    else if (s == "Backward") v = ScrollList::LoopJumpDirection::Backward;
    else return false;
    return true;
  }
};

}  // namespace Tavoro
