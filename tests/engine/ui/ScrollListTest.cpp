#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;
using Test::TempDir;
using Orientation = ScrollList::Orientation;

constexpr double kFrame = Harness::kStep;

// A row of a vertical list and a column of a horizontal one: a plain panel, a label and a button
// in the middle.
const char* kRow = R"({"name": "Row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 100]},
  "components": [{"type": "Image", "raycastTarget": false}],
  "children": [{"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text"}]},
               {"name": "Button", "rect": {"size": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
const char* kColumn = R"({"name": "Column", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [100, 0]},
  "components": [{"type": "Image", "raycastTarget": false}],
  "children": [{"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text"}]},
               {"name": "Button", "rect": {"size": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";

// Numbered cells whose buttons record the cell they belong to.
struct TestSource : IScrollListDataSource {
  CellTemplate tmpl;
  int count = 100;
  std::function<float(int)> size = [](int) { return 100.0f; };
  int sizeCalls = 0;
  int viewCalls = 0;
  std::vector<int> hidden;
  std::vector<int> taps;

  int GetNumberOfCells(ScrollList&) override { return count; }
  float GetCellViewSize(ScrollList&, int dataIndex) override {
    ++sizeCalls;
    return size(dataIndex);
  }
  GameObject* GetCellView(ScrollList& list, int dataIndex, int) override {
    ++viewCalls;
    GameObject* view = list.GetCellView(tmpl);
    if (!view) return nullptr;
    view->Find("Label")->GetComponent<Text>()->SetText(std::to_string(dataIndex));
    auto* button = view->Find("Button")->GetComponent<Button>();
    button->RemoveAllListeners();
    button->AddListener([this, dataIndex] { taps.push_back(dataIndex); });
    return view;
  }
  void CellViewWillHide(ScrollList&, GameObject*, int dataIndex) override { hidden.push_back(dataIndex); }
};

// A canvas with one list (viewport 1000 along its axis, 600 across, centred on the canvas) fed by
// a TestSource, and a full-screen cover that starts inactive.
struct ListScene {
  TempDir dir;
  std::unique_ptr<Harness> h;
  ScrollList* list = nullptr;
  TestSource src;
  bool vertical = true;

  explicit ListScene(Orientation o = Orientation::Vertical, const std::string& listFields = "", bool reload = true) {
    vertical = o == Orientation::Vertical;
    Write("Prefabs/Row.json", kRow);
    Write("Prefabs/Column.json", kColumn);
    Write("Scenes/List.json", std::string(R"({"roots": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "rect": {"size": )") + (vertical ? "[600, 1000]" : "[1000, 600]") +
                                  R"(}, "components": [{"type": "ScrollList", "orientation": ")" + (vertical ? "Vertical" : "Horizontal") + "\"" +
                                  listFields + R"(}]},
        {"name": "Cover", "active": false, "rect": {"stretch": true}, "components": [{"type": "Image"}]}]}]})");
    h = std::make_unique<Harness>(dir.path());
    h->Load("List");
    list = h->Find("Canvas/List")->GetComponent<ScrollList>();
    src.tmpl = CellTemplate::FromPath(vertical ? "Prefabs/Row" : "Prefabs/Column");
    list->SetDataSource(&src);
    if (reload) list->ReloadData();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // A point `d` units along the list's forward drag direction (content moving toward later cells).
  Vec2 Forward(float d) const { return vertical ? Vec2{0, d} : Vec2{-d, 0}; }
  // How far a view's leading edge lies from the viewport's start: the cell's start minus the position.
  double Offset(GameObject* view) const {
    Vec2 c[4], l[4];
    view->transform().WorldCorners(c);
    list->transform().WorldCorners(l);
    return vertical ? l[1].y - c[1].y : c[0].x - l[0].x;
  }
  std::string Label(GameObject* view) const { return view->Find("Label")->GetComponent<Text>()->text; }
  Vec2 ButtonOf(int dataIndex) const { return UiInput::CanvasCenterOf(list->GetCellViewAtDataIndex(dataIndex)->Find("Button")); }

  // A press at `from` that moves by `delta` in `frames` even steps, one a frame, and lets go
  // right after the last step (as the platform delivers a fling).
  void Fling(Vec2 from, Vec2 delta, int frames) {
    UiInput::PointerDown(h->world(), from);
    for (int k = 1; k <= frames; ++k) {
      h->Frames(1);
      UiInput::PointerMove(h->world(), from + delta * (static_cast<float>(k) / frames));
    }
    UiInput::PointerUp(h->world(), from + delta);
  }

  // Every view in sight shows its own cell and sits where that cell is.
  void ExpectViewsMatchCells() const {
    for (auto [d, view] : list->ActiveCellViews()) {
      EXPECT_EQ(Label(view), std::to_string(d));
      double off = Offset(view) - (list->CellPosition(d) - list->ScrollPosition());
      // A looping list shows a cell once every round of its content.
      if (list->loop) off -= std::round(off / list->ContentSize()) * list->ContentSize();
      EXPECT_NEAR(off, 0, 1e-2) << "cell " << d;
    }
  }
};

class ScrollListBothWays : public ::testing::TestWithParam<Orientation> {};

TEST_P(ScrollListBothWays, KeepsViewsOnlyForTheCellsInSightAndReusesThem) {
  ListScene s(GetParam());
  // Viewport 1000 with 200 of look-ahead beyond its end: cells 0..11.
  auto active = s.list->ActiveCellViews();
  ASSERT_EQ(active.size(), 12u);
  EXPECT_EQ(active.front().first, 0);
  EXPECT_EQ(active.back().first, 11);
  s.ExpectViewsMatchCells();
  std::set<GameObject*> views;
  auto note = [&] {
    for (auto& [d, v] : s.list->ActiveCellViews()) views.insert(v);
  };
  note();

  // Through the whole list and back, in uneven steps.
  int most = 0;
  for (double p = 0; p <= 9000; p += 37) {
    s.list->SetScrollPosition(p);
    most = std::max(most, s.list->stats().activeViews);
    note();
    s.ExpectViewsMatchCells();
  }
  for (double p = 9000; p >= 0; p -= 53) {
    s.list->SetScrollPosition(p);
    note();
  }
  s.ExpectViewsMatchCells();
  EXPECT_LE(most, 15) << "1400 units of cells at most";
  const auto st = s.list->stats();
  EXPECT_LE(st.viewsMade, most) << "a view leaves before the next one comes in";
  EXPECT_EQ(st.activeViews + st.pooledViews, st.viewsMade);
  EXPECT_EQ(static_cast<long>(views.size()), st.viewsMade) << "the same few views show every cell";
  EXPECT_GT(st.cellsShown, 100) << "every cell came into view on the way";
  EXPECT_EQ(s.src.viewCalls, st.cellsShown);
}

TEST_P(ScrollListBothWays, DragFollowsThePointerThenCoastsOnGameTime) {
  ListScene s(GetParam());
  const Vec2 centre = UiInput::CanvasCenterOf(s.list->gameObject());
  // The content stays under the finger from the press on.
  UiInput::PointerDown(s.h->world(), centre);
  for (int k = 1; k <= 10; ++k) {
    s.h->Frames(1);
    UiInput::PointerMove(s.h->world(), centre + s.Forward(20.0f * k));
    EXPECT_TRUE(k < 2 || s.list->IsDragging());
    EXPECT_NEAR(s.list->ScrollPosition(), k < 2 ? 0 : 20.0 * k, 1e-3) << "a press is no drag until it moves " << UiInput::kDragThreshold;
  }
  UiInput::PointerUp(s.h->world(), centre + s.Forward(200));
  // 20 units a frame over the last tenth of a second.
  const double v0 = 20 / kFrame;
  EXPECT_NEAR(s.list->Velocity(), v0, 1e-2);
  const double k = std::log(0.135);
  for (int frames : {30, 30}) {
    s.h->Frames(frames);
    const double t = s.h->world().time().time - 10 * kFrame;
    EXPECT_NEAR(s.list->ScrollPosition(), 200 + v0 * (std::exp(k * t) - 1) / k, 1e-2) << "exponential deceleration at " << t << " s";
    EXPECT_NEAR(s.list->Velocity(), v0 * std::exp(k * t), 1e-2);
  }
  s.h->Seconds(3);
  EXPECT_FALSE(s.list->IsMoving());
  EXPECT_NEAR(s.list->ScrollPosition(), 200 - v0 / k, 6) << "it coasts about v0 / ln(1 / 0.135)";
  s.ExpectViewsMatchCells();

  // A finger that stops before it lets go leaves the list where it is.
  const double before = s.list->ScrollPosition();
  UiInput::PointerDown(s.h->world(), centre);
  for (int i = 1; i <= 5; ++i) {
    UiInput::PointerMove(s.h->world(), centre + s.Forward(40.0f * i));
    s.h->Frames(1);
  }
  s.h->Seconds(0.2);
  UiInput::PointerUp(s.h->world(), centre + s.Forward(200));
  EXPECT_EQ(s.list->Velocity(), 0);
  s.h->Seconds(1);
  EXPECT_NEAR(s.list->ScrollPosition(), before + 200, 1e-3);
}

TEST_P(ScrollListBothWays, NothingIsMadeOrDestroyedOnceThePoolIsWarm) {
  ListScene s(GetParam());
  const Vec2 centre = UiInput::CanvasCenterOf(s.list->gameObject());
  auto flingBothWays = [&] {
    for (int i = 0; i < 6; ++i) {
      s.Fling(centre + s.Forward(-300), s.Forward(700), 8);
      s.h->Seconds(1.5);
    }
    s.list->JumpToDataIndex(99, 0, 0, false, Ease::InOutQuad, 0.5f);
    s.h->Seconds(1);
    // Flings into the end stretch past it and spring back.
    s.Fling(centre + s.Forward(-300), s.Forward(700), 8);
    s.h->Seconds(1.5);
    for (int i = 0; i < 8; ++i) {
      s.Fling(centre + s.Forward(300), s.Forward(-700), 8);
      s.h->Seconds(1.2);
    }
    UiInput::Key("End");
    s.h->Seconds(0.5);
    for (int i = 0; i < 20; ++i) UiInput::Wheel(s.h->world(), centre, {0, 1});
    s.h->Seconds(1);
  };
  flingBothWays();
  ASSERT_GT(s.list->stats().cellsShown, 150);
  const long made = GameObject::MadeCount(), freed = GameObject::FreedCount();
  const long views = s.list->stats().viewsMade, shown = s.list->stats().cellsShown;
  flingBothWays();
  EXPECT_GT(s.list->stats().cellsShown - shown, 150) << "the second round scrolled as far";
  EXPECT_EQ(GameObject::MadeCount() - made, 0);
  EXPECT_EQ(GameObject::FreedCount() - freed, 0);
  EXPECT_EQ(s.list->stats().viewsMade, views);
  s.ExpectViewsMatchCells();
}

TEST_P(ScrollListBothWays, ButtonsInCellsTapButDragsStartingOnThemDoNot) {
  ListScene s(GetParam());
  const Vec2 onButton = s.ButtonOf(3);
  ASSERT_NE(UiInput::Tap(s.h->world(), onButton), nullptr);
  EXPECT_EQ(s.src.taps, std::vector<int>{3});

  // A drag that starts on a button moves the list and presses nothing.
  auto* button = s.list->GetCellViewAtDataIndex(3)->Find("Button")->GetComponent<Button>();
  UiInput::PointerDown(s.h->world(), onButton);
  EXPECT_TRUE(button->pressed());
  UiInput::PointerMove(s.h->world(), onButton + s.Forward(UiInput::kDragThreshold + 10));
  EXPECT_FALSE(button->pressed()) << "the pressed look goes as soon as the drag begins";
  UiInput::PointerMove(s.h->world(), onButton + s.Forward(100));
  EXPECT_EQ(UiInput::PointerUp(s.h->world(), onButton + s.Forward(100)), nullptr);
  EXPECT_EQ(s.src.taps, std::vector<int>{3});
  EXPECT_NEAR(s.list->ScrollPosition(), 100, 1e-3);

  // A press that wobbles less than the threshold is still a tap (the scripted way too).
  s.h->Seconds(1);
  const Vec2 next = s.ButtonOf(5);
  UiInput::PointerDown(s.h->world(), next);
  UiInput::PointerMove(s.h->world(), next + s.Forward(UiInput::kDragThreshold * 0.5f));
  EXPECT_NE(UiInput::PointerUp(s.h->world(), next), nullptr);
  UiInput::Drag(s.h->world(), s.ButtonOf(6), s.ButtonOf(6), 0.1);
  s.h->Seconds(0.2);
  EXPECT_EQ(s.src.taps, (std::vector<int>{3, 5, 6}));

  // A touch on a flinging list catches it and taps nothing; the next touch taps.
  const Vec2 centre = UiInput::CanvasCenterOf(s.list->gameObject());
  s.Fling(centre, s.Forward(300), 8);
  s.h->Frames(3);
  ASSERT_GT(std::fabs(s.list->Velocity()), 500);
  // The cell in the middle of the viewport.
  const int under = static_cast<int>((s.list->ScrollPosition() + 500) / 100);
  EXPECT_EQ(UiInput::Tap(s.h->world(), s.ButtonOf(under)), nullptr);
  EXPECT_EQ(s.list->Velocity(), 0);
  const double stopped = s.list->ScrollPosition();
  s.h->Seconds(0.5);
  EXPECT_EQ(s.list->ScrollPosition(), stopped);
  EXPECT_NE(UiInput::Tap(s.h->world(), s.ButtonOf(under)), nullptr);
  EXPECT_EQ(s.src.taps.back(), under);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ScrollListBothWays, ::testing::Values(Orientation::Vertical, Orientation::Horizontal),
                         [](const auto& info) { return info.param == Orientation::Vertical ? "Vertical" : "Horizontal"; });

TEST(ScrollList, EndsStretchSoftlyAndSpringBack) {
  ListScene s;
  const Vec2 centre{0, 0};
  // Pulled 400 past the start, the content shows much less and comes back without swinging past.
  UiInput::PointerDown(s.h->world(), centre);
  for (int k = 1; k <= 8; ++k) {
    UiInput::PointerMove(s.h->world(), {0, -50.0f * k});
    s.h->Frames(1);
  }
  EXPECT_NEAR(s.list->ScrollPosition(), -(1 - 1 / (400 * 0.55 / 1000 + 1)) * 1000, 1e-3);
  s.h->Seconds(0.3);
  EXPECT_LT(s.list->ScrollPosition(), -100) << "held, it stays stretched";
  UiInput::PointerUp(s.h->world(), {0, -400});
  double last = s.list->ScrollPosition();
  for (int i = 0; i < 60; ++i) {
    s.h->Frames(1);
    EXPECT_GE(s.list->ScrollPosition(), last - 1e-9) << "it only comes back";
    EXPECT_LE(s.list->ScrollPosition(), 0);
    last = s.list->ScrollPosition();
  }
  EXPECT_EQ(s.list->ScrollPosition(), 0);
  EXPECT_FALSE(s.list->IsMoving());

  // Stretched and then thrown back inward, the content coasts on into the list.
  UiInput::PointerDown(s.h->world(), centre);
  for (int k = 1; k <= 8; ++k) {
    UiInput::PointerMove(s.h->world(), {0, -50.0f * k});
    s.h->Frames(1);
  }
  UiInput::PointerMove(s.h->world(), {0, -210});
  s.h->Frames(1);
  UiInput::PointerMove(s.h->world(), {0, -20});
  UiInput::PointerUp(s.h->world(), {0, -20});
  EXPECT_LT(s.list->ScrollPosition(), 0);
  s.h->Seconds(3);
  EXPECT_GT(s.list->ScrollPosition(), 100);
  EXPECT_FALSE(s.list->IsMoving());
  s.list->SetScrollPosition(0);

  // A fling into the far end runs a little past it and settles exactly on it.
  s.list->SetScrollPosition(8600);
  s.Fling({0, -300}, {0, 600}, 8);
  double furthest = 0;
  for (int i = 0; i < 120; ++i) {
    s.h->Frames(1);
    furthest = std::max(furthest, s.list->ScrollPosition());
  }
  EXPECT_GT(furthest, 9000 + 20);
  EXPECT_LT(furthest, 9000 + 300);
  EXPECT_EQ(s.list->ScrollPosition(), 9000);
  s.ExpectViewsMatchCells();
}

TEST(ScrollList, HardEndsAndNoInertiaWhenAsked) {
  ListScene s(Orientation::Vertical, R"(, "elastic": false, "inertia": false)");
  s.Fling({0, 0}, {0, -400}, 8);
  EXPECT_EQ(s.list->ScrollPosition(), 0) << "no stretch past the start";
  s.Fling({0, -300}, {0, 600}, 8);
  EXPECT_NEAR(s.list->ScrollPosition(), 600, 1e-3);
  s.h->Seconds(1);
  EXPECT_NEAR(s.list->ScrollPosition(), 600, 1e-3) << "no coasting";
}

TEST(ScrollList, ReloadAsksAgainAndKeepsOrResetsThePlace) {
  ListScene s(Orientation::Vertical, "", false);
  EXPECT_EQ(s.list->NumberOfCells(), 0) << "nothing before the first frame";
  s.h->Frames(1);
  EXPECT_EQ(s.list->NumberOfCells(), 100) << "setting a source reloads on the next frame";
  EXPECT_EQ(s.src.sizeCalls, 100) << "every size once per reload";
  s.list->SetScrollPosition(2500);
  const auto before = s.list->ActiveCellViews();

  s.src.count = 25;
  s.src.size = [](int) { return 120.0f; };
  s.src.hidden.clear();
  s.list->ReloadData(true);
  EXPECT_EQ(s.src.sizeCalls, 125);
  EXPECT_EQ(s.src.hidden.size(), before.size()) << "every view in sight was told it hides";
  EXPECT_EQ(s.list->ScrollPosition(), 2000) << "kept, within the shorter content (25 x 120 - 1000)";
  EXPECT_EQ(s.list->ActiveCellViews().front().first, 15);
  s.ExpectViewsMatchCells();
  EXPECT_EQ(s.list->stats().viewsMade, static_cast<long>(before.size())) << "the same views, refilled";

  s.list->ReloadData(false);
  EXPECT_EQ(s.list->ScrollPosition(), 0);
  EXPECT_EQ(s.list->ActiveCellViews().front().first, 0);

  // No cells, a negative count and broken sizes: an empty or partly empty list, no crash.
  for (int count : {0, -5}) {
    s.src.count = count;
    s.list->ReloadData();
    EXPECT_EQ(s.list->NumberOfCells(), 0);
    EXPECT_TRUE(s.list->ActiveCellViews().empty());
    EXPECT_EQ(s.list->ScrollSize(), 0);
  }
  s.src.count = 5;
  s.src.size = [](int i) { return i == 1 ? std::nanf("") : (i == 2 ? -40.0f : 100.0f); };
  s.list->ReloadData();
  EXPECT_EQ(s.h->LogCount("has the size"), 1) << "one line for the bad sizes";
  std::vector<int> shown;
  for (auto& [d, v] : s.list->ActiveCellViews()) shown.push_back(d);
  EXPECT_EQ(shown, (std::vector<int>{0, 3, 4}));
  s.ExpectViewsMatchCells();
}

// Reloading straight at a cell lands where an instant jump would, and fills only the views in sight
// there: none of the cells at the start is made first and thrown away.
TEST(ScrollList, ReloadAtACellFillsOnlyTheViewsInSightThere) {
  ListScene jumped(Orientation::Vertical, R"(, "spacing": 10, "paddingStart": 20, "paddingEnd": 20)");
  jumped.src.count = 200;
  jumped.list->ReloadData();
  jumped.list->JumpToDataIndex(150, 0.5f, 0.5f, true);
  ListScene opened(Orientation::Vertical, R"(, "spacing": 10, "paddingStart": 20, "paddingEnd": 20)", false);
  opened.src.count = 200;
  opened.list->ReloadDataAt(150, 0.5f, 0.5f, true);
  EXPECT_EQ(opened.list->ScrollPosition(), jumped.list->ScrollPosition());
  std::vector<int> in;
  for (auto [d, view] : opened.list->ActiveCellViews()) in.push_back(d);
  ASSERT_FALSE(in.empty());
  EXPECT_GE(in.front(), 140);
  EXPECT_EQ(opened.src.viewCalls, static_cast<int>(in.size())) << "each view was filled once, in place";
  opened.ExpectViewsMatchCells();
  // Out of range it opens on the nearest cell; without cells it is an empty list.
  opened.list->ReloadDataAt(1000, 0, 0);
  EXPECT_EQ(opened.list->ScrollPosition(), opened.list->ScrollSize());
  opened.src.count = 0;
  opened.list->ReloadDataAt(3, 0, 0);
  EXPECT_EQ(opened.list->NumberOfCells(), 0);
}

TEST(ScrollList, FollowsItsViewportAndFillsViewsOnlyWhileShown) {
  ListScene s(Orientation::Vertical, "", false);
  GameObject* node = s.list->gameObject();
  node->SetActive(false);
  s.list->ReloadData();
  s.list->JumpToDataIndex(99);
  EXPECT_EQ(s.list->NumberOfCells(), 100);
  EXPECT_EQ(s.list->ScrollPosition(), 9000);
  EXPECT_EQ(s.list->stats().viewsMade, 0) << "no view is filled before its components can wake";
  node->SetActive(true);
  s.h->Frames(1);
  EXPECT_EQ(s.list->ActiveCellViews().back().first, 99);
  s.ExpectViewsMatchCells();

  // A taller viewport (a resized window) shows more cells, and the content moves inside the ends
  // at once instead of springing back.
  node->transform().SetSizeDelta({600, 1500});
  s.h->Frames(1);
  EXPECT_EQ(s.list->ScrollPosition(), 8500);
  EXPECT_EQ(s.list->ActiveCellViews().front().first, 83);
  s.ExpectViewsMatchCells();
}

TEST(ScrollList, ReloadFromInsideTheSourceWaitsForTheFillToEnd) {
  struct Reloading : TestSource {
    ScrollList* list = nullptr;
    bool once = true;
    GameObject* GetCellView(ScrollList& l, int d, int c) override {
      if (once && d == 3) {
        once = false;
        count = 10;
        list->ReloadData();
      }
      return TestSource::GetCellView(l, d, c);
    }
  };
  ListScene s;
  Reloading r;
  r.tmpl = s.src.tmpl;
  r.list = s.list;
  s.list->SetDataSource(&r);
  s.list->ReloadData();
  EXPECT_EQ(s.list->NumberOfCells(), 10);
  EXPECT_EQ(s.list->ActiveCellViews().size(), 10u);
  s.ExpectViewsMatchCells();
}

// Cells of 100 with 10 between them and 20 of padding at both ends: cell i starts at 20 + 110 i,
// the content is 2230 long and the furthest rest position is 1230.
struct JumpCase {
  int index;
  float scrollerOffset, cellOffset;
  bool useSpacing;
  double expected;
};
class ScrollListJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(ScrollListJump, LandsWhereTheSnapSettingsSay) {
  const JumpCase c = GetParam();
  ListScene s(Orientation::Vertical, R"(, "spacing": 10, "paddingStart": 20, "paddingEnd": 20)");
  s.src.count = 20;
  s.list->ReloadData();
  ASSERT_EQ(s.list->ContentSize(), 2230);
  int done = 0;
  s.list->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing, Ease::Linear, 0.5f, [&] { ++done; });
  s.h->Seconds(0.25);
  EXPECT_NEAR(s.list->ScrollPosition(), c.expected / 2, 1.0) << "half way, linearly";
  EXPECT_EQ(done, 0);
  s.h->Seconds(0.3);
  EXPECT_EQ(s.list->ScrollPosition(), c.expected);
  EXPECT_EQ(done, 1);
  s.h->Seconds(1);
  EXPECT_EQ(done, 1);
  s.ExpectViewsMatchCells();
}

INSTANTIATE_TEST_SUITE_P(SnapSettings, ScrollListJump,
                         ::testing::Values(JumpCase{5, 0, 0, false, 570},     // the cell's start at the top
                                           JumpCase{5, 0.5f, 0.5f, false, 120},  // its middle in the middle
                                           JumpCase{10, 1, 1, false, 220},   // its end at the bottom
                                           JumpCase{5, 1, 1, false, 0},      // as far as the start allows
                                           JumpCase{19, 0, 0, false, 1230},  // as far as the end allows
                                           JumpCase{5, 0, 0, true, 560},     // the gap above it shows
                                           JumpCase{5, 0, 1, true, 680},     // the gap below it too
                                           JumpCase{0, 0, 0, true, 20},      // no gap above the first cell
                                           JumpCase{-3, 0, 0, false, 20},    // clamped to the first cell
                                           JumpCase{40, 0, 0, false, 1230})); // clamped to the last

TEST(ScrollList, AJumpCompletesExactlyOnceHoweverItEnds) {
  ListScene s;
  int done = 0;
  auto count = [&] { ++done; };

  s.list->JumpToDataIndex(10, 0, 0, false, Ease::Unset, 0, count);
  EXPECT_EQ(done, 1) << "no tween time: at once";
  EXPECT_EQ(s.list->ScrollPosition(), 1000);

  s.list->JumpToDataIndex(30, 0, 0, false, Ease::InQuad, 0.4f, count);
  s.h->Seconds(0.2);
  EXPECT_EQ(done, 1);
  UiInput::PointerDown(s.h->world(), {0, 0});
  EXPECT_EQ(done, 2) << "a touch stops it";
  UiInput::PointerUp(s.h->world(), {0, 0});
  EXPECT_LT(s.list->ScrollPosition(), 3000);

  s.list->JumpToDataIndex(50, 0, 0, false, Ease::InOutSine, 0.4f, count);
  s.list->JumpToDataIndex(60, 0, 0, false, Ease::InOutSine, 0.4f, count);
  EXPECT_EQ(done, 3) << "a new jump ends the old one";
  s.h->Seconds(0.5);
  EXPECT_EQ(done, 4);
  EXPECT_EQ(s.list->ScrollPosition(), 6000);

  s.list->JumpToDataIndex(20, 0, 0, false, Ease::Linear, 0.4f, count);
  s.list->ReloadData(true);
  EXPECT_EQ(done, 5) << "a reload ends it";
  s.h->Seconds(1);
  EXPECT_EQ(done, 5);

  s.src.count = 0;
  s.list->ReloadData();
  s.list->JumpToDataIndex(3, 0, 0, false, Ease::Linear, 0.4f, count);
  EXPECT_EQ(done, 6) << "no cells: at once";
}

// A looping list of ten cells of 100 (one round is 1000) seen through a viewport of 1000.
struct LoopCase {
  double from;
  int index;
  ScrollList::LoopJumpDirection direction;
  double target;  // where the jump goes before the position is wrapped into one round
};
class ScrollListLoopJump : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ScrollListLoopJump, GoesTheWayItsDirectionSays) {
  const LoopCase c = GetParam();
  ListScene s(Orientation::Vertical, R"(, "loop": true)");
  s.src.count = 10;
  s.list->ReloadData();
  s.list->SetScrollPosition(c.from);
  s.list->JumpToDataIndex(c.index, 0, 0, false, Ease::Linear, 0.5f, nullptr, c.direction);
  s.h->Seconds(0.25);
  EXPECT_NEAR(s.list->ScrollPosition(), (c.from + c.target) / 2, 1.0) << "half way along the chosen way";
  s.ExpectViewsMatchCells();
  s.h->Seconds(0.5);
  const double wrapped = c.target - std::floor(c.target / 1000) * 1000;
  EXPECT_NEAR(s.list->ScrollPosition(), wrapped, 1e-6);
  EXPECT_EQ(s.list->ActiveCellViews().front().first, (c.index + 8) % 10) << "the look-ahead shows the cells before it, wrapping";
  auto* top = s.list->GetCellViewAtDataIndex(c.index);
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(s.Offset(top), 0, 1e-2);
  s.ExpectViewsMatchCells();
}

using D = ScrollList::LoopJumpDirection;
INSTANTIATE_TEST_SUITE_P(Directions, ScrollListLoopJump,
                         ::testing::Values(LoopCase{100, 9, D::Closest, -100},  // back across the seam: 200, not 800
                                           LoopCase{100, 3, D::Closest, 300},
                                           LoopCase{100, 9, D::Forward, 900},
                                           LoopCase{100, 3, D::Backward, -700},
                                           LoopCase{900, 1, D::Closest, 1100},  // forward across the seam
                                           LoopCase{900, 1, D::Backward, 100}));

TEST(ScrollList, WithoutLoopingEveryDirectionLandsInTheSamePlace) {
  for (D d : {D::Closest, D::Forward, D::Backward}) {
    ListScene s;
    s.list->SetScrollPosition(5000);
    s.list->JumpToDataIndex(1, 0, 0, false, Ease::Linear, 0, nullptr, d);
    EXPECT_EQ(s.list->ScrollPosition(), 100);
  }
}

TEST(ScrollList, WheelAndKeysScrollSmoothlyWithinTheEnds) {
  ListScene s;
  World& w = s.h->world();
  EXPECT_TRUE(UiInput::Wheel(w, {0, 0}, {0, -1}));
  EXPECT_TRUE(UiInput::Wheel(w, {0, 0}, {0, -1}));
  s.h->Frames(2);
  EXPECT_GT(s.list->ScrollPosition(), 0);
  EXPECT_LT(s.list->ScrollPosition(), 400) << "smoothly, not at once";
  s.h->Seconds(0.3);
  EXPECT_EQ(s.list->ScrollPosition(), 400) << "two notches towards the user";
  EXPECT_FALSE(UiInput::Wheel(w, {450, 0}, {0, -1})) << "beside the list";

  const std::pair<const char*, double> keys[] = {{"Down", 560}, {"Up", 400}, {"PageDown", 1240}, {"PageUp", 400},
                                                 {"End", 9000}, {"Down", 9000}, {"Home", 0}, {"Up", 0}};
  for (auto [key, expected] : keys) {
    EXPECT_TRUE(UiInput::Key(key)) << key;
    s.h->Seconds(0.3);
    EXPECT_EQ(s.list->ScrollPosition(), expected) << key;
  }
  EXPECT_FALSE(UiInput::Key("Left")) << "not a key of a vertical list";

  // A cover over the list (a popup) keeps the keys from it.
  s.h->Find("Canvas/Cover")->SetActive(true);
  EXPECT_FALSE(UiInput::Key("Down"));
  EXPECT_FALSE(UiInput::Wheel(w, {0, 0}, {0, -1}));
  s.h->Find("Canvas/Cover")->SetActive(false);
  EXPECT_TRUE(UiInput::Key("Down"));
}

TEST(ScrollList, KeysGoToTheListLastTouched) {
  ListScene s;
  // A second, horizontal list next to the first.
  auto node = GameObject::Create("Other", true);
  node->transform().SetSizeDelta({1000, 300});
  node->transform().SetAnchoredPosition({0, -700});
  auto* other = node->AddComponent<ScrollList>();
  other->orientation = Orientation::Horizontal;
  s.h->world().Attach(node, s.h->Find("Canvas"));
  TestSource src2;
  src2.tmpl = CellTemplate::FromPath("Prefabs/Column");
  other->SetDataSource(&src2);
  other->ReloadData();

  UiInput::Tap(s.h->world(), {0, -700});
  EXPECT_FALSE(UiInput::Key("Down")) << "the horizontal list has the keys and Down is not one of them";
  EXPECT_TRUE(UiInput::Key("Right"));
  EXPECT_TRUE(UiInput::Key("PageDown"));
  s.h->Seconds(0.3);
  EXPECT_EQ(s.list->ScrollPosition(), 0);
  EXPECT_EQ(other->ScrollPosition(), 160 + 840);
  UiInput::Tap(s.h->world(), {0, 0});
  EXPECT_TRUE(UiInput::Key("Down"));
  s.h->Seconds(0.3);
  EXPECT_EQ(s.list->ScrollPosition(), 160);
}

TEST(ScrollList, ClipsItsViewportAndBadSourcesLeaveGaps) {
  ListScene s;
  EXPECT_NE(s.list->GetComponent<RectMask>(), nullptr);
  // A press beside the viewport reaches no cell even where a look-ahead view lies.
  auto* beyond = s.list->GetCellViewAtDataIndex(10);
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(UiInput::HitTest(s.h->world(), {0, -560}), nullptr);

  struct Broken : TestSource {
    GameObject* GetCellView(ScrollList& l, int d, int c) override {
      if (d == 2) return nullptr;
      if (d == 4) return l.GetCellViewAtDataIndex(3);  // a view already in use
      return TestSource::GetCellView(l, d, c);
    }
  };
  Broken b;
  b.tmpl = s.src.tmpl;
  s.list->SetDataSource(&b);
  s.list->ReloadData();
  std::vector<int> shown;
  for (auto& [d, v] : s.list->ActiveCellViews()) shown.push_back(d);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 3, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(s.h->LogCount("gave no view"), 1);
  EXPECT_EQ(s.h->LogCount("one view to two cells"), 1);
  s.ExpectViewsMatchCells();

  b.tmpl = CellTemplate{};
  s.list->ReloadData();
  EXPECT_TRUE(s.list->ActiveCellViews().empty());
  EXPECT_EQ(s.h->LogCount("empty template"), 1);
}

}  // namespace
}  // namespace Tavoro
