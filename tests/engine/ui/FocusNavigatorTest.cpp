/*
 * Sends keys and taps through the UI input to a small board of buttons, and checks which button
 * holds the focus, which ones were pressed and whether the focus ring shows. Each test builds its
 * own board: a scene written to a temporary folder, loaded, and given one navigator for its world.
 * A key reports whether it was used, and a frame runs after it before anything is checked. Focus
 * carries over from one key to the next, so the order of the keys matters.
 */
#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "tests/support/Harness.h"

namespace Tavoro {

// A panel that Escape closes by hiding itself, counting how often it was asked.
class EscapablePanel : public Component, public IFocusScope {
 public:
  int asked = 0;
  // Returning true marks Escape as used, so the key does not go on to the screen.
  bool FocusEscape() override {
    ++asked;
    gameObject()->SetActive(false);
    return true;
  }
};

// It has no fields, but it must be registered for the scene text to name it as a component type.
TAVORO_COMPONENT(EscapablePanel, "") {}

namespace {

// The extra text goes in right after the Button's type, so it has to begin with its own comma, as
// in the interactable setting of Locked.
std::string ButtonNode(const std::string& name, float x, float y, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "size": [200, 120]}, "components": [{"type": "Image"}, {"type": "Button")" + extra + "}]}";
}

// Six buttons in two rows, and four that keys must not reach: an inactive one, a disabled one,
// one outside its list's window and one under a cover. A panel with its own button opens on top.
struct Board {
  ::Tavoro::Test::TempDir dir;
  std::unique_ptr<::Tavoro::Test::Harness> h;
  FocusNavigator* nav = nullptr;
  // One counter for each grid button, in the order of the names list below: index 3 is B1.
  std::vector<int> clicks = std::vector<int>(6, 0);
  Board() {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "Scenes");
    // Links the engine's default images into the folder instead of copying them.
    fs::create_directory_symlink(::Tavoro::Test::Harness::DefaultAssets() / "Image", dir.path() / "Image");
    std::string grid;
    const char* names[] = {"A1", "A2", "A3", "B1", "B2", "B3"};
    // Columns stand at x -300, 0 and 300, rows at y 300 and -100: i = 4 gives B2 at (0, -100). The
    // trailing comma is fine because more nodes follow.
    for (int i = 0; i < 6; ++i) grid += ButtonNode(names[i], -300.0f + 300.0f * (i % 3), i < 3 ? 300.0f : -100.0f) + ",";
    // Replacing zero characters inserts the active flag before the rect key. Outside sits 400 from
    // its window's centre, more than the two half heights of 60 together, so the mask hides it
    // wholly. Cover and Panel come after the buttons they must lie over, since later siblings are
    // on top.
    std::ofstream(dir.path() / "Scenes/S.json") << R"({"roots": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" + grid +
        ButtonNode("Hidden", 0, -500).replace(ButtonNode("Hidden", 0, -500).find("\"rect\""), 0, "\"active\": false, ") + "," +
        ButtonNode("Locked", 300, -500, R"(, "interactable": false)") + "," +
        R"({"name": "Window", "rect": {"pos": [-300, -500], "size": [200, 120]}, "components": [{"type": "RectMask"}], "children": [)" +
        ButtonNode("Outside", 0, -400) + "]}," + ButtonNode("Covered", 0, -800) + "," +
        R"({"name": "Cover", "rect": {"pos": [0, -800], "size": [400, 300]}, "components": [{"type": "Image"}]},)" +
        R"({"name": "Panel", "active": false, "rect": {"stretch": true}, "components": [{"type": "Image"}, {"type": "EscapablePanel"}], "children": [)" +
        ButtonNode("PanelButton", 0, 0) + R"(]}]}]})";
    h = std::make_unique<::Tavoro::Test::Harness>(dir.path());
    h->Load("S");
    nav = FocusNavigator::Install(h->world());
    h->Frames(1);
    // i is copied because the loop variable is gone when a click comes. this is kept as a pointer,
    // so a board must not be copied or moved.
    for (int i = 0; i < 6; ++i) Button(names[i])->AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
  }
  ::Tavoro::Button* Button(const std::string& name) {
    // The member shares its name with the component class, hence the qualified type. An unknown
    // name gives null.
    GameObject* g = h->world().FindObject(name);
    return g ? g->GetComponent<::Tavoro::Button>() : nullptr;
  }
  std::string FocusedName() const {
    auto* b = nav->Focused();
    return b ? b->gameObject()->name() : "";
  }
  // The result tells whether anything used the key. The frame afterwards lets the focus and the
  // ring settle before the test looks at them.
  bool Key(const char* k) {
    const bool used = UiInput::Key(k);
    h->Frames(1);
    return used;
  }
};

TEST(FocusNavigator, TabReachesExactlyWhatATapCouldPressInHierarchyOrderAndWrapsRound) {
  Board b;
  std::vector<std::string> order;
  for (auto* btn : FocusNavigator::Focusables(b.h->world())) order.push_back(btn->gameObject()->name());
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3"})) << "not the inactive, disabled, clipped or covered ones";
  // Installing the navigator shows nothing by itself, and the first Tab then lands on A1 rather
  // than stepping past it.
  EXPECT_FALSE(b.nav->RingVisible());
  for (const auto& name : order) {
    EXPECT_TRUE(b.Key("Tab"));
    EXPECT_EQ(b.FocusedName(), name);
  }
  b.Key("Tab");
  EXPECT_EQ(b.FocusedName(), "A1") << "wraps round";
  b.Key("Shift+Tab");
  EXPECT_EQ(b.FocusedName(), "B3");

  // The ring stands around the focused button, padded, and above it.
  const Vec2 ringCenter = UiInput::CanvasCenterOf(b.nav->Ring());
  EXPECT_NEAR(ringCenter.x, 300, 0.5f);
  EXPECT_NEAR(ringCenter.y, -100, 0.5f);
  // The padding is added on both sides, hence twice. B3 is 200 by 120 and centred at (300, -100).
  EXPECT_NEAR(b.nav->Ring()->transform().RectSize().x, 200 + 2 * b.nav->ringPadding, 0.5f);
  EXPECT_NEAR(b.nav->Ring()->transform().RectSize().y, 120 + 2 * b.nav->ringPadding, 0.5f);
  EXPECT_EQ(UiInput::ButtonAt(b.h->world(), {300, -100}), b.Button("B3")) << "the ring takes no taps";
}

TEST(FocusNavigator, ArrowsMoveToTheNearestButtonThatWayAndReturnPressesIt) {
  Board b;
  b.nav->Focus(b.Button("A2"));
  struct Step {
    const char* key;
    const char* to;
    bool used;
  };
  // Each row starts from where the one before ended. At the edge, as with the second Right on A3,
  // the focus stays and the key counts as unused, which leaves it for others.
  const Step steps[] = {{"Right", "A3", true}, {"Right", "A3", false}, {"Down", "B3", true}, {"Left", "B2", true},
                        {"Up", "A2", true},    {"Up", "A2", false},    {"Left", "A1", true}, {"Down", "B1", true}};
  for (const auto& s : steps) {
    EXPECT_EQ(b.Key(s.key), s.used) << s.key << " towards " << s.to;
    EXPECT_EQ(b.FocusedName(), s.to) << s.key;
  }
  EXPECT_TRUE(b.Key("Return"));
  EXPECT_TRUE(b.Key("Space"));
  EXPECT_TRUE(b.Key("Keypad Enter"));
  // Return, Space and Keypad Enter each press the focused button once; the sum below shows that no
  // other button was hit.
  EXPECT_EQ(b.clicks[3], 3) << "B1 was pressed three times";
  EXPECT_EQ(b.clicks[0] + b.clicks[1] + b.clicks[2] + b.clicks[4] + b.clicks[5], 0);
}

TEST(FocusNavigator, EscapeAsksTheTopmostPanelWithSomethingToFocusAndTheFocusFollowsIt) {
  Board b;
  auto* panel = b.h->world().FindObjectOfType<EscapablePanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(b.Key("Escape")) << "no panel open: Escape is left to the screen";
  b.nav->Focus(b.Button("A1"));
  panel->gameObject()->SetActive(true);
  // The focus does not move at the moment the panel opens. A few frames give the navigator time to
  // notice that A1 is covered.
  b.h->Frames(8);
  EXPECT_EQ(b.FocusedName(), "PanelButton") << "the panel covered the focus, which moved into it";
  std::vector<std::string> order;
  for (auto* btn : FocusNavigator::Focusables(b.h->world())) order.push_back(btn->gameObject()->name());
  EXPECT_EQ(order, std::vector<std::string>{"PanelButton"}) << "what the panel covers cannot be reached";
  // The same key that was unused on the bare board now reaches the panel, which is asked once and
  // hides itself.
  EXPECT_TRUE(b.Key("Escape"));
  EXPECT_EQ(panel->asked, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  b.h->Frames(8);
  EXPECT_EQ(b.FocusedName(), "A1") << "back on the screen";
}

TEST(FocusNavigator, APointerPressHidesTheRingAndUntilTheNextTabTheKeysBelongToTheScreen) {
  Board b;
  int screenKeys = 0;
  // Returning false for other keys leaves them to the navigator, which is why Down still works
  // below while Return and Left do not reach it.
  Subscription screen = UiInput::OnKey([&](const std::string& k) {
    if (k != "Return" && k != "Left") return false;
    ++screenKeys;
    return true;
  });
  b.Key("Tab");
  EXPECT_TRUE(b.nav->RingVisible());
  // The grid ends at x 400 and y 360, so this tap hits no button and only hides the ring.
  UiInput::Tap(b.h->world(), {900, 900});
  b.h->Frames(1);
  EXPECT_FALSE(b.nav->RingVisible());
  EXPECT_TRUE(b.Key("Return"));
  EXPECT_TRUE(b.Key("Left"));
  EXPECT_EQ(screenKeys, 2) << "the screen's own keys while the ring is hidden";
  // The Tab had put the focus on A1, so Return would have pressed it if the navigator had taken
  // the key.
  EXPECT_EQ(b.clicks[0], 0);
  EXPECT_TRUE(b.Key("Down")) << "an arrow the screen does not use brings the ring back";
  EXPECT_TRUE(b.nav->RingVisible());
  // Installing again on the same world returns the navigator already there, so callers need not
  // check first.
  EXPECT_EQ(FocusNavigator::Install(b.h->world()), b.nav) << "one per world";
}

}  // namespace
}  // namespace Tavoro
