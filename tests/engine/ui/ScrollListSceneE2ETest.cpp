/*
 * Loads the ScrollListTest scene through the harness and checks its two lists from the outside, by
 * pixels, simulated pointer input, status text and log lines. Each test builds its own
 * ListTestScene, whose constructor finds the lists and lets the scene settle. Input and changes
 * take effect as frames run, so the tests advance time before they read results.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollList.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;

// The developer scene with its two lists, drawn into a 540 x 960 target: canvas point (x, y) is
// pixel (270 + x / 2, 480 - y / 2).
struct ListTestScene {
  Harness h;
  ScrollList* vertical = nullptr;
  ScrollList* horizontal = nullptr;
  ListTestScene() {
    h.UsePlatform(540, 960);
    // A failed load leaves both pointers null, which is why each test asserts on vertical before
    // using it.
    if (!h.Load("ScrollListTest")) return;
    vertical = h.Find("Canvas/Vertical")->GetComponent<ScrollList>();
    horizontal = h.Find("Canvas/Horizontal")->GetComponent<ScrollList>();
    h.Seconds(0.5);
  }
  uint32_t At(float x, float y) const { return h.Pixel(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2)); }
  // The view of the cell nearest the middle of a list's viewport.
  GameObject* Middle(ScrollList* list) const {
    // Look-ahead views count too, so this is only roughly the middle; the list must have at least
    // one view.
    auto views = list->ActiveCellViews();
    return views[views.size() / 2].second;
  }
};

TEST(ScrollListScene, ShowsBothListsClippedToTheirViewports) {
  ListTestScene s;
  ASSERT_NE(s.vertical, nullptr);
  EXPECT_EQ(s.vertical->NumberOfCells(), 100);
  EXPECT_EQ(s.horizontal->NumberOfCells(), 40);
  EXPECT_EQ(s.vertical->ActiveCellViews().front().first, 0);
  EXPECT_EQ(s.h.LogCount("Cell template"), 0) << "both templates (a path and a scene node) are fine";

  // Just under the vertical list a look-ahead row lies, but nothing of it is drawn there.
  const Vec2 below{0, -345};
  // Without a view for this row the pixel checks below would prove nothing about clipping.
  ASSERT_NE(s.vertical->GetCellViewAtDataIndex(4), nullptr);
  // Canvas (0, -345) reads pixel (270, 652).
  const uint32_t clipped = s.At(below.x, below.y);
  s.vertical->gameObject()->SetActive(false);
  s.h.Frames(1);
  EXPECT_EQ(s.At(below.x, below.y), clipped) << "as if the list were not there";
  s.vertical->gameObject()->SetActive(true);
  s.vertical->GetComponent<RectMask>()->SetEnabled(false);
  s.h.Frames(1);
  EXPECT_NE(s.At(below.x, below.y), clipped) << "without its mask the row would show";
}

TEST(ScrollListScene, DragsScrollAndTheButtonsOfRecycledRowsTapTheirOwnRow) {
  ListTestScene s;
  ASSERT_NE(s.vertical, nullptr);
  // 600 units in 0.3 s is 2000 units a second, so shortly after the release the list still coasts
  // above 1000.
  UiInput::Drag(s.h.world(), {0, -100}, {0, 500}, 0.3);
  s.h.Seconds(0.35);
  EXPECT_GT(s.vertical->ScrollPosition(), 590);
  EXPECT_GT(s.vertical->Velocity(), 1000) << "a fling";
  s.h.Seconds(3);
  // The list must be at rest first, because a touch on a moving list stops it instead of tapping.
  EXPECT_FALSE(s.vertical->IsMoving());
  EXPECT_GT(s.vertical->ActiveCellViews().front().first, 3);

  GameObject* row = s.Middle(s.vertical);
  const int index = s.vertical->DataIndexOf(row);
  ASSERT_NE(UiInput::Tap(s.h.world(), UiInput::CanvasCenterOf(row->Find("Button"))), nullptr);
  // Labels count from one: data index 7 reads "Row 8 tapped". A listener left from the view's
  // earlier row would name another number.
  const std::string said = "Row " + std::to_string(index + 1) + " tapped";
  EXPECT_EQ(s.h.Find("Canvas/Status")->GetComponent<Text>()->text, said);
  EXPECT_TRUE(s.h.Logged("ScrollListTest: " + said));

  ASSERT_TRUE(s.h.Tap("Canvas/BtnEnd"));
  s.h.Seconds(1);
  EXPECT_TRUE(s.h.Logged("jumped to row 100"));
  EXPECT_EQ(s.vertical->ScrollPosition(), s.vertical->ScrollSize());
  EXPECT_NE(s.vertical->GetCellViewAtDataIndex(99), nullptr);

  UiInput::Drag(s.h.world(), {400, -690}, {-300, -690}, 0.3);
  s.h.Seconds(3);
  // The drag itself covers 700 units, so passing that takes coasting after the release.
  EXPECT_GT(s.horizontal->ScrollPosition(), 700);
  GameObject* card = s.Middle(s.horizontal);
  ASSERT_NE(UiInput::Tap(s.h.world(), UiInput::CanvasCenterOf(card->Find("Button"))), nullptr);
  EXPECT_EQ(s.h.Find("Canvas/Status")->GetComponent<Text>()->text, "Card " + std::to_string(s.horizontal->DataIndexOf(card) + 1) + " tapped");
  EXPECT_EQ(s.vertical->ScrollPosition(), s.vertical->ScrollSize()) << "the other list stayed";
}

}  // namespace
}  // namespace Tavoro
