/*
 * Shows a long list of cells while keeping views only for those near the viewport. ReloadData asks
 * the source for the count and sizes and works out where each cell starts; Layout finds the cells
 * the current position shows, returns the views of the others to per-template pools and has the
 * source fill the new ones. Drags, inertia, the end spring and tweens move the list through
 * SetPositionInternal, which lays out again and reports the scroll. The source may call back into
 * the list while it fills a view, so a layout or reload asked for during a pass waits until that
 * pass is over.
 */
#include "engine/ui/ScrollList.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {

namespace {

// More views than this at once means cells far smaller than the viewport: the rest stay empty.
constexpr size_t kMaxLiveViews = 256;
// ReloadData cuts a larger count to this, because it asks the source for the size of every cell it
// keeps and stores an entry for each.
constexpr int kMaxCells = 1000000;
// The release speed of a drag is measured over this much of its end.
constexpr double kVelocityWindow = 0.1;
// Inertia below this speed (units per second) stops.
constexpr double kStopSpeed = 8;
// A press on a list moving faster than this only stops it.
constexpr double kCatchSpeed = 120;
// How hard a drag past an end pulls (the share of the viewport a very long pull approaches).
constexpr double kRubber = 0.55;

// One bit per kind of trouble, collected in warned_, so that each list logs each kind once and not
// every frame.
enum Warning : unsigned {
  kWarnNoView = 1u << 0,
  kWarnBadSize = 1u << 1,
  kWarnSameView = 1u << 2,
  kWarnForeignView = 1u << 3,
  kWarnTooMany = 1u << 4,
  kWarnTooManyCells = 1u << 5,
  kWarnNoRect = 1u << 6,
  kWarnBadTemplate = 1u << 7,
  kWarnMakeFailed = 1u << 8,
};

// The list that was last pressed or wheeled. The lifetime goes with the pointer because the list
// can be destroyed in between: check it before following the pointer.
struct Focus {
  const ScrollList* list = nullptr;
  Lifetime life;
};
Focus g_keyFocus;

// Division rounding down, where C++ rounds toward zero. A looping list has negative cell indexes:
// with 5 cells, cell -1 must fall in round -1 (as data index 4), while -1 / 5 alone gives round 0.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// ----- lifecycle -----

void ScrollList::Awake() {
  if (!transform().isRect()) WarnOnce(kWarnNoRect, "ScrollList " + gameObject()->Path() + " is not a UI node: it shows nothing");
  if (clipToViewport && !GetComponent<RectMask>()) gameObject()->AddComponent<RectMask>();
}

void ScrollList::OnEnable() {
  keys_ = UiInput::OnKey([this](const std::string& key) { return HandleKey(key); });
}

void ScrollList::OnDisable() {
  keys_.Dispose();
  CancelDrag();
}

// A pending jump callback is dropped here without being called, unlike in StopTween, which runs
// it.
void ScrollList::OnDestroy() {
  keys_.Dispose();
  if (tween_) tween_->Kill(false);
  tween_.reset();
  jumpDone_ = nullptr;
  live_.clear();
  pools_.clear();
  keyOf_.clear();
  if (g_keyFocus.list == this) g_keyFocus = {};
}

// The order matters: a pending reload first, then a changed viewport, and only then free motion. A
// held pointer or a running tween owns the position, so the spring and the inertia stay out of
// their way.
void ScrollList::Update() {
  if (reloadPending_) ReloadData(false);
  if (ViewportSize() != viewport_) {
    // A new size (a resized window, or a jump made before the canvas had its size) is no pull
    // past an end: the content moves inside the ends at once rather than springing back.
    Layout();
    if (!pointerDown_ && !tween_) SetPositionInternal(ClampToEnds(position_));
  }
  if (dragging_ || pointerDown_ || tween_) return;
  const double dt = Time::deltaTime();
  if (dt <= 0) return;

  if (!Looping()) {
    const double top = ScrollSize();
    if (position_ < 0 || position_ > top) {
      const double bound = position_ < 0 ? 0 : top;
      if (!elastic) {
        velocity_ = 0;
        SetPositionInternal(bound);
        return;
      }
      // A critically damped spring pulls the content back to the end: it never swings past it,
      // and a fling that runs over the end overshoots softly before it comes back.
      const double w = 1.0 / std::max(0.005, static_cast<double>(elasticity));
      const double x = position_ - bound;
      const double e = std::exp(-w * dt);
      // The exact solution for one step, so a long frame cannot make it unstable. With elasticity
      // 0.1 (w = 10), 100 units past the end at rest and dt = 0.1, the distance becomes (100 +
      // 100) * e^-1, about 73.6.
      double nx = (x + (velocity_ + w * x) * dt) * e;
      double nv = (velocity_ - w * (velocity_ + w * x) * dt) * e;
      // Only a fling thrown back inward gets across the end: it goes on coasting inside.
      if (nx * x < 0 && nv * x < 0) {
        velocity_ = nv;
        SetPositionInternal(bound + nx);
        return;
      }
      // Close and slow enough counts as arrived; without this the spring would creep toward the
      // end and IsMoving would stay true.
      if ((std::fabs(nx) < 0.5 && std::fabs(nv) < 30) || nx * x < 0) nx = nv = 0;
      velocity_ = nv;
      SetPositionInternal(bound + nx);
      return;
    }
  }
  if (velocity_ == 0) return;
  if (!inertia) {
    velocity_ = 0;
    return;
  }
  // Exponential deceleration, integrated exactly so that the path does not depend on the frame rate.
  const double k = std::log(std::clamp(static_cast<double>(decelerationRate), 1e-6, 0.999999));
  const double f = std::exp(k * dt);
  double next = position_ + velocity_ * (f - 1) / k;
  velocity_ *= f;
  if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
  if (!Looping() && !elastic) {
    const double clamped = ClampToEnds(next);
    if (clamped != next) velocity_ = 0;
    next = clamped;
  }
  SetPositionInternal(next);
  // Wrapped only once the list rests.
  if (velocity_ == 0) NormaliseLoop();
}

// ----- data -----

void ScrollList::SetDataSource(IScrollListDataSource* source) {
  source_ = source;
  sourceBound_ = false;
  sourceLife_.reset();
  if (auto* c = dynamic_cast<Component*>(source)) {
    sourceLife_ = c->lifetime();
    sourceBound_ = true;
  }
  reloadPending_ = true;
}

IScrollListDataSource* ScrollList::dataSource() const { return Source(); }

IScrollListDataSource* ScrollList::Source() const {
  if (!source_ || (sourceBound_ && sourceLife_.expired())) return nullptr;
  return source_;
}

// Stops every motion and gives up all views before it asks for the new count, since the live views
// and their indexes belong to the old data. A position asked for through ReloadDataAt wins over
// keepPosition.
void ScrollList::ReloadData(bool keepPosition) {
  if (inLayout_) {
    // Asked from inside the source while views are being filled: once this pass is over.
    reloadAfterLayout_ = true;
    reloadKeep_ = keepPosition;
    return;
  }
  reloadPending_ = false;
  CancelDrag();
  velocity_ = 0;
  StopTween();
  HideAll();

  // The count stays 0 while the source is being asked, so a source that queries the list meanwhile
  // sees an empty one and not half-filled arrays.
  count_ = 0;
  int n = 0;
  if (auto* src = Source()) n = std::max(0, src->GetNumberOfCells(*this));
  if (n > kMaxCells) {
    WarnOnce(kWarnTooManyCells, "ScrollList " + gameObject()->Path() + ": " + std::to_string(n) + " cells; showing the first " + std::to_string(kMaxCells));
    n = kMaxCells;
  }
  sizes_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Looked up again for every cell, because the call before may have destroyed the source; the
    // list then ends up empty.
    auto* src = Source();
    float s = src ? src->GetCellViewSize(*this, i) : 0.0f;
    if (!std::isfinite(s) || s < 0) {
      WarnOnce(kWarnBadSize, "ScrollList " + gameObject()->Path() + ": cell " + std::to_string(i) + " has the size " + std::to_string(s) + "; it is left out");
      s = 0;
    }
    sizes_[static_cast<size_t>(i)] = s;
  }
  if (!Source()) n = 0;
  count_ = n;
  sizes_.resize(static_cast<size_t>(n));
  starts_.resize(static_cast<size_t>(n));
  // Sizes 100 and 50 with spacing 10 and paddings 20 and 5 give starts 20 and 130 and a content of
  // 185. With loop set the paddings are ignored and the gap after the last cell stays, as it
  // separates that cell from the first one of the next round: starts 0 and 110, content 170.
  const double gap = std::max(0.0f, spacing);
  double at = loop ? 0.0 : paddingStart;
  for (int i = 0; i < n; ++i) {
    starts_[static_cast<size_t>(i)] = at;
    at += sizes_[static_cast<size_t>(i)] + gap;
  }
  if (loop) content_ = at;
  else content_ = (n > 0 ? at - gap : at) + paddingEnd;

  position_ = keepPosition ? position_ : 0;
  if (openAt_ && n > 0) {
    const int d = std::clamp(openAt_->dataIndex, 0, n - 1);
    position_ = JumpTarget(d, openAt_->scrollerOffset, openAt_->cellOffset, openAt_->useSpacing, LoopJumpDirection::Closest);
  }
  openAt_.reset();
  if (Looping()) NormaliseLoop();
  else position_ = ClampToEnds(position_);
  viewport_ = -1;
  Layout();
  if (onScrolled) onScrolled(*this, position_);
}

// The target is only remembered here: it can be turned into a position once the new sizes are
// known. It also survives when the reload has to wait for a running layout pass.
void ScrollList::ReloadDataAt(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  openAt_ = OpenAt{dataIndex, scrollerOffset, cellOffset, useSpacing};
  ReloadData(false);
}

// Has the source fill every visible cell again without asking for counts or sizes, so it suits
// changed content but not changed lengths. It does nothing when called while views are being
// filled.
void ScrollList::RefreshActiveCellViews() {
  if (inLayout_) return;
  HideAll();
  Layout();
}

float ScrollList::CellSize(int dataIndex) const {
  return dataIndex >= 0 && dataIndex < count_ ? sizes_[static_cast<size_t>(dataIndex)] : 0.0f;
}

double ScrollList::CellPosition(int dataIndex, bool end) const {
  if (count_ == 0) return 0;
  const int d = std::clamp(dataIndex, 0, count_ - 1);
  return starts_[static_cast<size_t>(d)] + (end ? sizes_[static_cast<size_t>(d)] : 0.0f);
}

// ----- views -----

ScrollList::Pool& ScrollList::PoolFor(const void* key) {
  for (auto& p : pools_)
    if (p.key == key) return p;
  pools_.push_back({key, {}});
  return pools_.back();
}

// Called by the source from inside Show. It reuses the view pooled last, skipping those destroyed
// meanwhile, and otherwise makes one under the list. Every view given out is noted in handedOut_,
// so that Show can take back those the source did not return.
GameObject* ScrollList::GetCellView(const CellTemplate& cellTemplate) {
  if (!cellTemplate.valid()) {
    WarnOnce(kWarnBadTemplate, "ScrollList " + gameObject()->Path() + ": a cell view was asked of an empty template");
    return nullptr;
  }
  Pool& pool = PoolFor(cellTemplate.key());
  while (!pool.free.empty()) {
    auto [view, life] = pool.free.back();
    pool.free.pop_back();
    if (life.expired() || view->IsDestroyed()) {
      keyOf_.erase(view);
      continue;
    }
    view->SetActive(true);
    handedOut_.push_back(view);
    return view;
  }
  const void* key = pool.key;  // `pool` may move when a nested call adds a pool
  GameObject::Ptr made = cellTemplate.Make(World::Current());
  if (!made) {
    WarnOnce(kWarnMakeFailed, "ScrollList " + gameObject()->Path() + ": the cell template " + cellTemplate.name() + " made nothing");
    return nullptr;
  }
  made->SetActive(true);
  GameObject* view = World::Current().Attach(std::move(made), gameObject());
  keyOf_[view] = key;
  ++viewsMade_;
  handedOut_.push_back(view);
  return view;
}

GameObject* ScrollList::GetCellViewAtDataIndex(int dataIndex) const {
  for (auto& l : live_)
    if (l.dataIndex == dataIndex && !l.life.expired()) return l.view;
  return nullptr;
}

int ScrollList::DataIndexOf(const GameObject* view) const {
  for (auto& l : live_)
    if (l.view == view && !l.life.expired()) return l.dataIndex;
  return -1;
}

std::vector<std::pair<int, GameObject*>> ScrollList::ActiveCellViews() const {
  std::vector<std::pair<int, GameObject*>> out;
  for (auto& l : live_)
    if (!l.life.expired()) out.emplace_back(l.dataIndex, l.view);
  return out;
}

ScrollList::Stats ScrollList::stats() const {
  Stats s;
  s.viewsMade = viewsMade_;
  s.cellsShown = shown_;
  s.cellsHidden = hidden_;
  s.activeViews = static_cast<int>(live_.size());
  for (auto& p : pools_) s.pooledViews += static_cast<int>(p.free.size());
  return s;
}

// Cell indexes run on without end in a looping list. With 2 cells starting at 0 and 110 in a
// content of 170, cell 3 starts at 170 + 110 = 280 and cell -1 at -170 + 110 = -60.
double ScrollList::CellStart(long long cellIndex) const {
  if (!Looping()) return starts_[static_cast<size_t>(cellIndex)];
  const long long k = FloorDiv(cellIndex, count_);
  return static_cast<double>(k) * content_ + starts_[static_cast<size_t>(cellIndex - k * count_)];
}

int ScrollList::DataIndexOfCell(long long cellIndex) const {
  if (!Looping()) return static_cast<int>(cellIndex);
  return static_cast<int>(cellIndex - FloorDiv(cellIndex, count_) * count_);
}

// Finds the cells that overlap lo..hi by binary search, which relies on the starts never
// decreasing. Cells that only touch a bound are left out, and last < first means none. In a loop
// with starts 0 and 110, sizes 100 and 50 and content 170, the range 105..300 gives cells 1 to 3.
void ScrollList::VisibleRange(double lo, double hi, long long& first, long long& last) const {
  first = 0;
  last = -1;
  if (count_ == 0 || hi <= lo) return;
  const int n = count_;
  // First cell ending after `from` within one round, and last cell starting before `to`.
  auto firstEndingAfter = [&](double from) {
    int a = 0, b = n;
    while (a < b) {
      const int m = (a + b) / 2;
      if (starts_[static_cast<size_t>(m)] + sizes_[static_cast<size_t>(m)] > from) b = m;
      else a = m + 1;
    }
    return a;
  };
  auto lastStartingBefore = [&](double to) {
    return static_cast<int>(std::lower_bound(starts_.begin(), starts_.end(), to) - starts_.begin()) - 1;
  };
  if (!Looping()) {
    first = firstEndingAfter(lo);
    last = lastStartingBefore(hi);
    return;
  }
  const double round = content_;
  long long k0 = static_cast<long long>(std::floor(lo / round));
  int d0 = firstEndingAfter(lo - static_cast<double>(k0) * round);
  // lo lies in the gap after the last cell, so the first cell of the next round is the one to
  // show.
  if (d0 >= n) {
    ++k0;
    d0 = 0;
  }
  long long k1 = static_cast<long long>(std::floor(hi / round));
  int d1 = lastStartingBefore(hi - static_cast<double>(k1) * round);
  // hi lies exactly on the start of a round, so the last visible cell belongs to the round before.
  if (d1 < 0) {
    --k1;
    d1 = n - 1;
  }
  first = k0 * n + d0;
  last = k1 * n + d1;
}

void ScrollList::Layout() {
  if (inLayout_) {
    relayout_ = true;
    return;
  }
  // Views are filled only while the list is live (their components have woken); the first
  // frame after it comes back lays them out.
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    // Update compares this with the real size, so the mismatch makes it lay out once the list is
    // active again.
    viewport_ = -1;
    return;
  }
  inLayout_ = true;
  // The source may move the list while it fills a view; a few passes settle it.
  for (int pass = 0; pass < 4; ++pass) {
    relayout_ = false;
    LayoutPass();
    if (!relayout_) break;
  }
  inLayout_ = false;
  if (reloadAfterLayout_) {
    reloadAfterLayout_ = false;
    ReloadData(reloadKeep_);
  }
}

// Hides what left the range, fills the cells that are missing and then places every view. live_
// stays sorted by cellIndex throughout: the merge below and the search after Show both depend on
// it.
void ScrollList::LayoutPass() {
  viewport_ = ViewportSize();
  long long first = 0, last = -1;
  VisibleRange(position_ - lookAhead, position_ + viewport_ + lookAhead, first, last);

  // Goes backwards because Hide erases the entry at i, which shifts those after it.
  for (size_t i = live_.size(); i-- > 0;) {
    const Live& l = live_[i];
    if (l.life.expired() || l.cellIndex < first || l.cellIndex > last) Hide(i);
  }

  size_t at = 0;
  for (long long c = first; c <= last; ++c) {
    while (at < live_.size() && live_[at].cellIndex < c) ++at;
    if (at < live_.size() && live_[at].cellIndex == c) {
      ++at;
      continue;
    }
    const int d = DataIndexOfCell(c);
    // A cell without length, such as one whose size was refused, never gets a view.
    if (sizes_[static_cast<size_t>(d)] <= 0) continue;
    if (live_.size() >= kMaxLiveViews) {
      WarnOnce(kWarnTooMany, "ScrollList " + gameObject()->Path() + ": more than " + std::to_string(kMaxLiveViews) + " cells in sight; the rest stay empty");
      break;
    }
    GameObject* view = Show(c, d);
    if (!view) continue;
    // Filling a view may have hidden or shown others: find the place again.
    at = static_cast<size_t>(std::lower_bound(live_.begin(), live_.end(), c, [](const Live& l, long long v) { return l.cellIndex < v; }) - live_.begin());
    live_.insert(live_.begin() + static_cast<long>(at), Live{c, d, view, view->lifetime(), keyOf_.count(view) ? keyOf_[view] : nullptr});
    ++at;
  }
  // Views that stayed are placed too, since their offset changes with every scroll.
  for (auto& l : live_)
    if (!l.life.expired()) Place(l);
}

// Gets one filled view from the source and checks it before it joins live_. Null means the cell
// stays empty: no source, no usable view, or a view that another cell already shows.
GameObject* ScrollList::Show(long long cellIndex, int dataIndex) {
  auto* src = Source();
  if (!src) return nullptr;
  handedOut_.clear();
  GameObject* view = src->GetCellView(*this, dataIndex, static_cast<int>(cellIndex));
  // Views taken from the pool and not returned go straight back.
  for (GameObject* h : handedOut_)
    if (h != view && !h->IsDestroyed()) {
      h->SetActive(false);
      PoolFor(keyOf_[h]).free.push_back({h, h->lifetime()});
    }
  handedOut_.clear();
  if (!view || view->IsDestroyed()) {
    WarnOnce(kWarnNoView, "ScrollList " + gameObject()->Path() + ": the data source gave no view for cell " + std::to_string(dataIndex) + "; it stays empty");
    return nullptr;
  }
  for (auto& l : live_)
    if (l.view == view) {
      WarnOnce(kWarnSameView, "ScrollList " + gameObject()->Path() + ": the data source gave one view to two cells; the second stays empty");
      return nullptr;
    }
  if (!keyOf_.count(view)) {
    WarnOnce(kWarnForeignView, "ScrollList " + gameObject()->Path() + ": a cell view did not come from GetCellView; such views are destroyed when they leave");
    // A null key marks a view that has no pool to go back to; Hide destroys it.
    keyOf_[view] = nullptr;
  }
  if (view->parent() != gameObject()) view->SetParent(gameObject());
  if (!view->activeSelf()) view->SetActive(true);
  ++shown_;
  return view;
}

// The entry is copied and erased before the source is told, so a source that looks at the list
// from CellViewWillHide no longer finds this cell. The view's life is checked again afterwards,
// because that call may have destroyed it.
void ScrollList::Hide(size_t i) {
  const Live l = live_[i];
  live_.erase(live_.begin() + static_cast<long>(i));
  ++hidden_;
  if (l.life.expired()) {
    keyOf_.erase(l.view);
    return;
  }
  if (auto* src = Source()) src->CellViewWillHide(*this, l.view, l.dataIndex);
  if (l.life.expired() || l.view->IsDestroyed()) {
    keyOf_.erase(l.view);
    return;
  }
  if (!l.key) {
    keyOf_.erase(l.view);
    GameObject::Destroy(l.view);
    return;
  }
  l.view->SetActive(false);
  PoolFor(l.key).free.push_back({l.view, l.life});
}

void ScrollList::HideAll() {
  while (!live_.empty()) Hide(live_.size() - 1);
}

// Writes only the scroll axis, so the other axis keeps what the template set. A vertical cell
// hangs from the top edge with y up: start 300 at position 250 gives an offset of 50 and an
// anchored y of -50. The subtraction is done in double before the cast, which keeps cells steady
// at large positions.
void ScrollList::Place(const Live& cell) const {
  auto& t = cell.view->transform();
  if (!t.isRect()) t.MakeRect();
  auto& r = t.rect();
  const float offset = static_cast<float>(CellStart(cell.cellIndex) - position_);
  const float size = sizes_[static_cast<size_t>(cell.dataIndex)];
  if (orientation == Orientation::Vertical) {
    r.anchorMin.y = r.anchorMax.y = 1;
    r.pivot.y = 1;
    r.sizeDelta.y = size;
    r.anchoredPosition.y = -offset;
  } else {
    r.anchorMin.x = r.anchorMax.x = 0;
    r.pivot.x = 0;
    r.sizeDelta.x = size;
    r.anchoredPosition.x = offset;
  }
}

// ----- position -----

double ScrollList::ViewportSize() const {
  if (!transform().isRect()) return 0;
  const Vec2 s = transform().RectSize();
  return orientation == Orientation::Vertical ? s.y : s.x;
}

// The largest resting position, where the end of the content meets the end of the viewport:
// content 185 in a viewport of 100 gives 85. Content that fits gives 0, and a loop has no end.
double ScrollList::ScrollSize() const {
  if (Looping()) return HUGE_VAL;
  return std::max(0.0, content_ - ViewportSize());
}

bool ScrollList::CanScroll() const { return Looping() || ScrollSize() > 0; }

double ScrollList::ClampToEnds(double p) const {
  if (Looping()) return p;
  return std::clamp(p, 0.0, ScrollSize());
}

// Moves at once and ends whatever else was moving the list. Dropping the drag means that a pointer
// still down has no effect until it is pressed again. Infinite and NaN positions are ignored.
void ScrollList::SetScrollPosition(double position) {
  if (!std::isfinite(position)) return;
  CancelDrag();
  velocity_ = 0;
  StopTween();
  SetPositionInternal(ClampToEnds(position));
  NormaliseLoop();
}

// Every scroll goes through here. An unchanged position returns early without calling onScrolled,
// unless the viewport has changed size since the last layout.
void ScrollList::SetPositionInternal(double p) {
  if (p == position_ && viewport_ == ViewportSize()) return;
  position_ = p;
  Layout();
  if (onScrolled) onScrolled(*this, position_);
}

// Brings a looping position back into the first round. Position 400 with content 170 is two rounds
// ahead and becomes 60, and the live cells lose two rounds of indexes to match. It must not run
// during a tween, whose tweenFrom_ and tweenTo_ are absolute positions.
void ScrollList::NormaliseLoop() {
  if (!Looping()) return;
  const long long k = static_cast<long long>(std::floor(position_ / content_));
  if (k == 0) return;
  // Same picture, smaller numbers: every view keeps its place.
  position_ -= static_cast<double>(k) * content_;
  for (auto& l : live_) l.cellIndex -= k * count_;
}

// Turns the position a finger asks for into the one shown. Past an end the list follows ever more
// slowly and never by a full viewport: with a viewport of 550, a pull 100 beyond the end shows as
// 50.
double ScrollList::Rubber(double raw) const {
  if (Looping()) return raw;
  const double top = ScrollSize();
  if (!elastic) return std::clamp(raw, 0.0, top);
  const double vp = std::max(1.0, ViewportSize());
  auto pull = [&](double over) { return (1 - 1 / (over * kRubber / vp + 1)) * vp; };
  if (raw < 0) return -pull(-raw);
  if (raw > top) return top + pull(raw - top);
  return raw;
}

// The inverse of Rubber: 50 shown past the end of a viewport of 550 gives back 100. The cap at
// 0.999 of the viewport keeps the divisor positive when a fling has overshot further than a pull
// could.
double ScrollList::Unrubber(double p) const {
  if (Looping() || !elastic) return p;
  const double top = ScrollSize();
  const double vp = std::max(1.0, ViewportSize());
  auto unpull = [&](double shown) {
    shown = std::min(shown, vp * 0.999);
    return vp * shown / (kRubber * (vp - shown));
  };
  if (p < 0) return -unpull(-p);
  if (p > top) return top + unpull(p - top);
  return p;
}

double ScrollList::AxisOf(Vec2 canvasPoint) const {
  const Vec2 local = transform().WorldMatrix().Inverse().Apply(canvasPoint);
  // Content follows the finger: up (or left) moves it toward later cells.
  return orientation == Orientation::Vertical ? local.y : -local.x;
}

bool ScrollList::IsMoving() const {
  if (dragging_ || tween_ || velocity_ != 0) return true;
  return !Looping() && (position_ < 0 || position_ > ScrollSize());
}

void ScrollList::StopMotion() {
  velocity_ = 0;
  StopTween();
}

// ----- motions -----

void ScrollList::StartTween(double target, float seconds, Ease ease, std::function<void()> done, bool keyMotion) {
  StopTween();
  velocity_ = 0;
  if (!(seconds > 0)) {
    SetPositionInternal(target);
    NormaliseLoop();
    if (done) done();
    return;
  }
  tweenFrom_ = position_;
  tweenTo_ = target;
  keyMotion_ = keyMotion;
  jumpDone_ = std::move(done);
  // The tween drives a 0..1 progress; the position itself stays in double precision.
  tween_ = World::Current()
               .tweens()
               .To([] { return 0.0f; }, [this](float u) { SetPositionInternal(tweenFrom_ + (tweenTo_ - tweenFrom_) * u); }, 1.0f, seconds)
               ->SetEase(ease)
               ->SetTarget(lifetime())
               ->OnComplete([this] {
                 tween_.reset();
                 SetPositionInternal(tweenTo_);
                 NormaliseLoop();
                 // Taken out of the member before the call, because the callback may start another
                 // jump that stores its own.
                 auto finished = std::move(jumpDone_);
                 jumpDone_ = nullptr;
                 if (finished) finished();
               });
}

// An interrupted jump still reports completion, so the callback means that the jump is over, not
// that it arrived.
void ScrollList::StopTween() {
  if (tween_) {
    auto t = std::move(tween_);
    tween_.reset();
    t->Kill(false);
  }
  auto finished = std::move(jumpDone_);
  jumpDone_ = nullptr;
  if (finished) finished();
}

void ScrollList::ScrollBy(double delta) {
  // Repeated keys and notches add up: with steps of 100 from position 0, a second step given at
  // position 40 heads for 200, not 140. A jump in progress is not built upon.
  const double from = tween_ && keyMotion_ ? tweenTo_ : position_;
  StartTween(ClampToEnds(from + delta), keyScrollTime, Ease::OutQuad, nullptr, true);
}

// Puts the point at cellOffset of the cell on the point at scrollerOffset of the viewport. A cell
// of 100 starting at 300, with both offsets 0.5 in a viewport of 400, gives 300 + 50 - 200 = 150,
// which centres it. `d` must be a valid index.
double ScrollList::JumpTarget(int d, float scrollerOffset, float cellOffset, bool useSpacing, LoopJumpDirection direction) const {
  if (!std::isfinite(scrollerOffset)) scrollerOffset = 0;
  if (!std::isfinite(cellOffset)) cellOffset = 0;
  double boxStart = starts_[static_cast<size_t>(d)];
  double boxSize = sizes_[static_cast<size_t>(d)];
  if (useSpacing) {
    const double gap = std::max(0.0f, spacing);
    if (Looping() || d > 0) {
      boxStart -= gap;
      boxSize += gap;
    }
    if (Looping() || d < count_ - 1) boxSize += gap;
  }
  const double target = boxStart + cellOffset * boxSize - scrollerOffset * ViewportSize();
  if (!Looping()) return ClampToEnds(target);
  // The cell comes round once every round of the content: pick the copy the direction asks for.
  const double round = content_;
  // From position 450 with target 100 and round 400 this is 0.875: Forward and Closest go to 500,
  // Backward to 100. The small tolerance keeps a list already at the target from travelling a
  // whole round because of rounding.
  const double rounds = (position_ - target) / round;
  switch (direction) {
    case LoopJumpDirection::Forward: return target + std::ceil(rounds - 1e-9) * round;
    case LoopJumpDirection::Backward: return target + std::floor(rounds + 1e-9) * round;
    case LoopJumpDirection::Closest: break;
  }
  return target + std::round(rounds) * round;
}

// Runs a pending reload first, because the target needs the sizes of the new data. On an empty
// list the callback is called at once.
void ScrollList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, TweenType tweenType,
                                 float tweenTime, std::function<void()> jumpComplete, LoopJumpDirection direction) {
  if (reloadPending_) ReloadData(false);
  if (count_ == 0) {
    StopTween();
    if (jumpComplete) jumpComplete();
    return;
  }
  if (dataIndex < 0 || dataIndex >= count_) {
    const int to = std::clamp(dataIndex, 0, count_ - 1);
    spdlog::warn("ScrollList {}: jump to cell {} of {}; going to cell {}", gameObject()->Path(), dataIndex, count_, to);
    dataIndex = to;
  }
  CancelDrag();
  // Comes before the target is computed: the callback of the earlier jump may move the list, and a
  // looping target depends on where the list is.
  StopTween();
  const double target = JumpTarget(dataIndex, scrollerOffset, cellOffset, useSpacing, direction);
  StartTween(target, tweenTime, tweenType, std::move(jumpComplete), false);
}

// ----- pointer -----

void ScrollList::CancelDrag() {
  pointerDown_ = false;
  dragging_ = false;
  sampleCount_ = 0;
}

void ScrollList::AddSample() {
  samples_[static_cast<size_t>(sampleNext_)] = {Time::time(), position_};
  sampleNext_ = (sampleNext_ + 1) % static_cast<int>(samples_.size());
  sampleCount_ = std::min(sampleCount_ + 1, static_cast<int>(samples_.size()));
}

double ScrollList::ReleaseVelocity() const {
  if (sampleCount_ < 2) return 0;
  const int n = static_cast<int>(samples_.size());
  const Sample& newest = samples_[static_cast<size_t>((sampleNext_ - 1 + n) % n)];
  const Sample* oldest = &newest;
  for (int i = 2; i <= sampleCount_; ++i) {
    const Sample& s = samples_[static_cast<size_t>((sampleNext_ - i + n * 2) % n)];
    if (s.time < newest.time - kVelocityWindow - 1e-9) break;
    oldest = &s;
  }
  const double dt = newest.time - oldest->time;
  if (dt <= 1e-6) return 0;
  const double v = (newest.position - oldest->position) / dt;
  return std::clamp(v, -static_cast<double>(maxFlingSpeed), static_cast<double>(maxFlingSpeed));
}

bool ScrollList::OnPointerPress(Vec2 canvasPoint) {
  if (!isActiveAndEnabled()) return false;
  g_keyFocus = {this, lifetime()};
  // Has to be read before the next two steps clear what it looks at.
  const bool moving = tween_ != nullptr || std::fabs(velocity_) > kCatchSpeed;
  velocity_ = 0;
  StopTween();
  pointerDown_ = true;
  dragging_ = false;
  pressAxis_ = AxisOf(canvasPoint);
  // Pressing while the content is past an end starts from the unrubbered position; otherwise the
  // first movement would apply the resistance twice and the content would jump.
  dragRawStart_ = Unrubber(position_);
  sampleCount_ = 0;
  AddSample();
  return moving;
}

bool ScrollList::AcceptsDrag(Vec2 movement) {
  if (!isActiveAndEnabled()) return false;
  const Vec2 local = transform().WorldMatrix().Inverse().ApplyVector(movement);
  const float along = std::fabs(orientation == Orientation::Vertical ? local.y : local.x);
  const float across = std::fabs(orientation == Orientation::Vertical ? local.x : local.y);
  // A movement at exactly 45 degrees goes to this list.
  return along >= across;
}

void ScrollList::OnDrag(Vec2 canvasPoint) {
  if (!pointerDown_) return;
  dragging_ = true;
  // Measured from the press and not from the last move, so the resistance past an end does not
  // build up from event to event.
  SetPositionInternal(Rubber(dragRawStart_ + (AxisOf(canvasPoint) - pressAxis_)));
  AddSample();
}

void ScrollList::OnPointerRelease(Vec2 canvasPoint, bool dragged) {
  if (!pointerDown_) return;
  if (dragged && dragging_) {
    // Adds a sample at the moment of release: after a finger has rested longer than the window,
    // the older samples fall outside it and the list does not fling.
    OnDrag(canvasPoint);
    velocity_ = inertia ? ReleaseVelocity() : 0;
  }
  pointerDown_ = false;
  dragging_ = false;
}

bool ScrollList::OnWheel(Vec2 notches) {
  if (!isActiveAndEnabled() || !CanScroll()) return false;
  // Turning away from the user goes toward earlier cells. A horizontal list prefers sideways
  // notches and falls back to the ordinary wheel.
  const double along = orientation == Orientation::Vertical ? -notches.y : (notches.x != 0 ? notches.x : -notches.y);
  if (along == 0) return false;
  g_keyFocus = {this, lifetime()};
  CancelDrag();
  ScrollBy(along * wheelStep);
  return true;
}

// ----- keys -----

bool ScrollList::HasKeyFocus() const {
  const bool focusLives = g_keyFocus.list && !g_keyFocus.life.expired() && g_keyFocus.list->isActiveAndEnabled();
  if (focusLives && g_keyFocus.list != this) return false;
  // Keys reach a list only while nothing covers it (a popup over the map keeps them).
  World& world = World::Current();
  GameObject* hit = UiInput::HitTest(world, UiInput::CanvasCenterOf(gameObject()));
  for (GameObject* g = hit; g; g = g->parent())
    if (g == gameObject()) return true;
  return false;
}

bool ScrollList::HandleKey(const std::string& key) {
  const bool vertical = orientation == Orientation::Vertical;
  // A page leaves one key step of the old view in sight, but moves at least half a viewport: 600
  // with a step of 100 gives 500, and 150 gives 75.
  const double page = std::max(ViewportSize() - keyStep, ViewportSize() * 0.5);
  double step = 0;
  bool home = false;
  if (key == (vertical ? "Up" : "Left")) step = -keyStep;
  else if (key == (vertical ? "Down" : "Right")) step = keyStep;
  else if (key == "PageUp") step = -page;
  else if (key == "PageDown") step = page;
  else if (key == "Home") home = true;
  else if (key != "End") return false;
  if (!keyboard || !isActiveAndEnabled() || !CanScroll() || !HasKeyFocus()) return false;
  if (step != 0) {
    ScrollBy(step);
  } else if (Looping()) {
    // A loop has no ends to scroll to, so Home and End go to its first and last cell.
    JumpToDataIndex(home ? 0 : count_ - 1, 0, 0, false, Ease::OutQuad, keyScrollTime);
  } else {
    CancelDrag();
    StartTween(home ? 0.0 : ScrollSize(), keyScrollTime, Ease::OutQuad, nullptr, true);
  }
  return true;
}

void ScrollList::WarnOnce(int what, const std::string& text) {
  if (warned_ & static_cast<unsigned>(what)) return;
  warned_ |= static_cast<unsigned>(what);
  spdlog::warn("{}", text);
}

// These are the settings alone; the data source, the position and the callbacks are set from code.
TAVORO_COMPONENT(ScrollList, "") {
  t.Field("orientation", &ScrollList::orientation);
  t.Field("spacing", &ScrollList::spacing);
  t.Field("paddingStart", &ScrollList::paddingStart);
  t.Field("paddingEnd", &ScrollList::paddingEnd);
  t.Field("lookAhead", &ScrollList::lookAhead);
  t.Field("loop", &ScrollList::loop);
  t.Field("inertia", &ScrollList::inertia);
  t.Field("decelerationRate", &ScrollList::decelerationRate);
  t.Field("maxFlingSpeed", &ScrollList::maxFlingSpeed);
  t.Field("elastic", &ScrollList::elastic);
  t.Field("elasticity", &ScrollList::elasticity);
  t.Field("wheelStep", &ScrollList::wheelStep);
  t.Field("keyStep", &ScrollList::keyStep);
  t.Field("keyScrollTime", &ScrollList::keyScrollTime);
  t.Field("clipToViewport", &ScrollList::clipToViewport);
  t.Field("keyboard", &ScrollList::keyboard);
}

}  // namespace Tavoro
