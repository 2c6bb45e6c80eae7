/*
 * Tests the screen cover's order of events frame by frame, then its look, and how the camera and
 * canvas nodes fit the screen shape. In the fixture no clip plays, so a test calls CompleteEnd to
 * say that the cover has closed and reads the Animator's history to see what was triggered. The
 * trigger End closes the cover and Start opens it again. The fitting tests change static screen
 * settings and put them back at the end, because later tests share them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/UiComponents.h"
#include "screens/CheckCanvasCamera.h"
#include "screens/FitWithSizeScreen.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// An overlay whose clips are driven by hand: the test says when the cover has finished.
struct TransitionFixture : ::testing::Test {
  ::Tavoro::Test::Harness h;
  ScreenTransition* overlay = nullptr;
  Animator* anim = nullptr;
  // Builds the overlay by hand in the persistent scene. It then is the registered one, and
  // Singleton has no need to make another.
  void SetUp() override {
    auto node = GameObject::Create("SceneTransition", true);
    anim = node->AddComponent<Animator>();
    overlay = node->AddComponent<ScreenTransition>();
    h.world().Attach(node, nullptr, &h.world().PersistentScene());
    h.Frames(1);
  }
  // The history keeps growing, so a count of 1 means triggered exactly once since SetUp.
  int Triggers(const std::string& name) const {
    return static_cast<int>(std::count(anim->history().begin(), anim->history().end(), "trigger:" + name));
  }
};

TEST_F(TransitionFixture, PlainSwitchCoversRunsTheActionPausesAndUncovers) {
  int actions = 0;
  overlay->SwitchScreen([&] { ++actions; });
  EXPECT_EQ(Triggers("End"), 1);
  h.Frames(10);
  EXPECT_EQ(actions, 0) << "nothing happens until the screen is covered";
  overlay->CompleteEnd();
  h.Frames(2);
  EXPECT_EQ(actions, 1);
  // The pause of 0.3 s is 18 frames at 60 per second. The cover still holds after 1 + 17 = 18
  // frames, and the next one opens it.
  h.Frames(1 + 17);
  EXPECT_EQ(Triggers("Start"), 0) << "the 0.3 s pause is not over";
  h.Frames(1);
  EXPECT_EQ(Triggers("Start"), 1);
}

TEST_F(TransitionFixture, PlainSwitchWithNoActionStillPausesAndUncovers) {
  overlay->SwitchScreen(nullptr);
  overlay->CompleteEnd();
  // Same timing as with an action: 20 frames after CompleteEnd the cover still holds, and the 21st
  // opens it.
  h.Frames(3 + 17);
  EXPECT_EQ(Triggers("Start"), 0);
  h.Frames(1);
  EXPECT_EQ(Triggers("Start"), 1);
}

TEST_F(TransitionFixture, WaitingSwitchWithNoOperationUncoversTheFrameAfterItsFunction) {
  long ranAt = -1;
  // The return type is spelled out because a lambda returning nullptr would otherwise not yield an
  // AsyncOperationPtr.
  overlay->SwitchScreen([&]() -> AsyncOperationPtr {
    ranAt = h.world().frameCount();
    return nullptr;
  });
  overlay->CompleteEnd();
  h.Frames(2);
  ASSERT_GE(ranAt, 0);
  EXPECT_EQ(Triggers("Start"), 0);
  h.Frames(1);
  EXPECT_EQ(Triggers("Start"), 1);
  // With nothing to wait for, the 0.3 s pause is left out as well: the cover opens one frame after
  // the function ran.
  EXPECT_EQ(h.world().frameCount(), ranAt + 1);
}

TEST_F(TransitionFixture, WaitingSwitchHoldsTheCoverUntilTheLoadIsDone) {
  auto op = std::make_shared<AsyncOperation>();
  overlay->SwitchScreen([&] { return op; });
  overlay->CompleteEnd();
  // 30 frames are more than the 18 of the plain switch's pause, so it is the unfinished operation
  // that holds the cover.
  h.Frames(30);
  EXPECT_EQ(Triggers("Start"), 0);
  op->Finish();
  h.Frames(1);
  EXPECT_EQ(Triggers("Start"), 1);
}

TEST_F(TransitionFixture, PreloadSwitchLoadsDuringTheCoverAndCallsBackInOrder) {
  std::vector<std::string> order;
  auto op = std::make_shared<AsyncOperation>();
  overlay->SwitchScreenPreload([&] { order.push_back("load"); return op; },
                               [&] { order.push_back("afterDone"); },
                               [&] { order.push_back("afterDone2"); });
  EXPECT_EQ(order, (std::vector<std::string>{"load"})) << "the function starts before the cover ends";
  h.Frames(3);
  op->Finish();  // the load ends before the cover does
  // No frame has run since Finish, so afterDone2 is called from within it, while the cover is
  // still closing.
  EXPECT_EQ(order, (std::vector<std::string>{"load", "afterDone2"}));
  h.Frames(5);
  EXPECT_EQ(order.size(), 2u) << "cbAfterDone waits for the cover";
  overlay->CompleteEnd();
  h.Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"load", "afterDone2", "afterDone"}));
  h.Frames(2);
  EXPECT_EQ(Triggers("Start"), 1);
}

// The reverse order of the test above: the cover closes first and then waits for the load.
TEST_F(TransitionFixture, PreloadSwitchWhoseLoadEndsAfterTheCover) {
  int early = 0, late = 0;
  auto op = std::make_shared<AsyncOperation>();
  overlay->SwitchScreenPreload([&] { return op; }, [&] { ++late; }, [&] { ++early; });
  overlay->CompleteEnd();
  h.Frames(10);
  EXPECT_EQ(early + late, 0);
  op->Finish();
  // The last callback again runs inside Finish, while the middle one needs the next frames.
  EXPECT_EQ(early, 1);
  h.Frames(2);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(early, 1);
}

TEST_F(TransitionFixture, SecondOverlayDestroysItselfAndTheFirstStaysRegistered) {
  auto second = GameObject::Create("Other");
  second->AddComponent<ScreenTransition>();
  h.world().Attach(second, nullptr);
  EXPECT_TRUE(h.Logged("Error: Have multi Screen Transision Object. Destroy Other Transision Object"));
  // The object is gone only after a frame, not at once when it is attached.
  h.Frames(1);
  EXPECT_EQ(h.Find("Other"), nullptr);
  EXPECT_EQ(ScreenTransition::Singleton(), overlay);
}

TEST(ScreenTransitionSingleton, IsMadeFromItsTemplateUnderTheOverlayCanvas) {
  ::Tavoro::Test::Harness h;
  auto canvas = GameObject::Create("CanvasMultiscreen", true);
  canvas->AddComponent<Canvas>();
  h.world().Attach(canvas, nullptr, &h.world().PersistentScene());
  ScreenTransition* made = ScreenTransition::Singleton();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(h.Logged("You should create Screen Transition first. Auto create new one object"));
  // The new overlay is hung under the canvas found in the world, and its anchors reach the
  // canvas's far corner.
  EXPECT_EQ(made->gameObject()->parent(), canvas.get());
  EXPECT_EQ(made->transform().rect().anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(ScreenTransition::Singleton(), made);
}

TEST(ScreenTransitionLook, TheCoverFadesWhereItStandsSoNoEdgeCrossesTheNewScreen) {
  ::Tavoro::Test::Harness h;
  auto canvas = GameObject::Create("CanvasMultiscreen", true);
  canvas->AddComponent<Canvas>();
  h.world().Attach(canvas, nullptr, &h.world().PersistentScene());
  ScreenTransition* overlay = ScreenTransition::Singleton();
  ASSERT_NE(overlay, nullptr);
  GameObject* cover = h.Find("CanvasMultiscreen/SceneTransition/Cover");
  ASSERT_NE(cover, nullptr);
  overlay->SwitchScreen(nullptr);
  // Half a second brings the cover to its resting place, so y0 is the position it must keep while
  // fading.
  h.Seconds(0.5);
  const float y0 = cover->transform().rect().anchoredPosition.y;
  auto* image = cover->GetComponent<Image>();
  float lastAlpha = image->color.a;
  bool faded = false;
  for (int frame = 0; frame < 60 && cover->activeSelf(); ++frame) {
    h.Frames(1);
    if (!cover->activeSelf()) break;  // put away above the screen for the next switch
    EXPECT_FLOAT_EQ(cover->transform().rect().anchoredPosition.y, y0) << "frame " << frame;
    // Alpha may stay level or fall, but not rise; the small margin allows for rounding.
    EXPECT_LE(image->color.a, lastAlpha + 1e-4f) << "frame " << frame;
    lastAlpha = image->color.a;
    faded = faded || image->color.a < 0.5f;
  }
  EXPECT_TRUE(faded);
  EXPECT_FALSE(cover->activeSelf()) << "gone once uncovered";
}

// A screen's width and height in pixels, and the orthographic size expected for them.
struct ScreenCase {
  float w, h, size;
};
class FitCamera : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FitCamera, OrthographicSizeFollowsTheScreenShape) {
  const auto c = GetParam();
  ::Tavoro::Test::Harness h;
  Camera::ScreenSize() = {c.w, c.h};
  auto cam = GameObject::Create("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  auto child = GameObject::Create("Fit");
  child->AddComponent<FitWithSizeScreen>();
  h.world().Attach(cam, nullptr);
  h.world().Attach(child, cam.get());
  h.Frames(1);
  EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4);
  // The screen size is static, so it is set back for the tests that follow.
  Camera::ScreenSize() = {1080, 1920};
}

INSTANTIATE_TEST_SUITE_P(Screens, FitCamera,
                         ::testing::Values(ScreenCase{1080, 1920, 9.6f}, ScreenCase{1080, 2340, 9.6f},
                                           ScreenCase{1536, 2048, 7.2f}, ScreenCase{1080, 1800, 9.0f}));

TEST(FitByTable, FirstEntryWithinATenthWinsAndNoneMeansUnscaled) {
  const std::vector<FitWithSizeScreen::RatioEntry> table = {
      {{9, 16}, {1, 1}}, {{9, 19.5f}, {0.9f, 0.95f}}, {{3, 4}, {1.2f, 1.2f}}};
  // 1080 / 2340 is 0.462. The first entry, 9 / 16 = 0.563, is off by 0.101 and just misses, so the
  // second one, 9 / 19.5 = 0.462, is taken.
  EXPECT_EQ(FitWithSizeScreen::ScaleFor({1080, 2340}, table), (Vec3{0.9f, 0.95f, 1}));
  EXPECT_EQ(FitWithSizeScreen::ScaleFor({1536, 2048}, table), (Vec3{1.2f, 1.2f, 1}));
  // A ratio of 1 is 0.25 away from the nearest entry, 3 / 4, so nothing matches and the scale
  // stays at one.
  EXPECT_EQ(FitWithSizeScreen::ScaleFor({1000, 1000}, table), Vec3::One());

  ::Tavoro::Test::Harness h;
  FitWithSizeScreen::TableProvider() = [&] { return table; };
  Camera::ScreenSize() = {1080, 2340};
  auto node = GameObject::Create("Board", true);
  // With inCanvas set the component scales its own node by the table; in the camera test above,
  // without it, the camera's size is set.
  node->AddComponent<FitWithSizeScreen>()->inCanvas = true;
  h.world().Attach(node, nullptr);
  h.Frames(1);
  EXPECT_EQ(node->transform().localScale(), (Vec3{0.9f, 0.95f, 1}));
  // The provider is static and its lambda refers to the local table, so it must be cleared before
  // this test returns.
  FitWithSizeScreen::TableProvider() = nullptr;
  Camera::ScreenSize() = {1080, 1920};
}

}  // namespace
}  // namespace Tavoro
