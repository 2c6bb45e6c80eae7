/*
 * Runs the controllers that ship with the game inside a harness over the default assets and checks
 * the contract the screens rely on. The scene transition must cover the screen, run the given
 * action once and uncover again. The three HUD controllers must bring a part to its own place and
 * take it away, each time reporting through a clip event.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "screens/ScreenTransition.h"
#include "tests/support/Harness.h"

namespace Tavoro {

class HudPartProbe : public Component {
 public:
  // Holds the argument of each report in order, which tells a finished In ("0") from a finished
  // Out ("1").
  std::vector<std::string> reports;
  void CompleteAnim(const std::string& i) { reports.push_back(i); }
};
TAVORO_COMPONENT(HudPartProbe, "") { t.Method("CompleteAnim", &HudPartProbe::CompleteAnim); }

namespace {

TEST(BundledControllers, TheSceneTransitionCoversRunsTheActionAndUncovers) {
  ::Tavoro::Test::Harness h;
  auto prefab = h.world().resources().Load<Prefab>("Prefabs/SceneTransition");
  ASSERT_NE(prefab, nullptr);
  GameObject* overlay = h.world().Attach(h.world().Build(prefab->root, prefab->path), nullptr, &h.world().PersistentScene());
  GameObject* cover = overlay->Find("Cover");
  ASSERT_NE(cover, nullptr);
  h.Frames(1);
  EXPECT_FALSE(cover->activeSelf()) << "idle: nothing covers the screen";
  auto* transition = overlay->GetComponent<ScreenTransition>();
  int actions = 0;
  transition->SwitchScreen([&] { ++actions; });
  h.Seconds(0.2);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_EQ(actions, 0) << "still covering";
  // At 0.45 s in all the cover clip has ended. The action waits for that event, so the switch
  // happens behind a full cover.
  h.Seconds(0.25);
  EXPECT_EQ(actions, 1) << "the cover clip reported CompleteEnd";
  EXPECT_NEAR(cover->GetComponent<Image>()->color.a, 1, 1e-4);
  h.Seconds(1.0);
  EXPECT_FALSE(cover->activeSelf()) << "uncovered after the pause";
  EXPECT_EQ(overlay->GetComponent<Animator>()->CurrentState(), "Hidden");
}

// The parameter is a controller's file name; each one named below has to pass the same test.
class HudControllers : public ::testing::TestWithParam<const char*> {};

TEST_P(HudControllers, InBringsThePartToItsPlaceAndOutTakesItAwayEachReporting) {
  ::Tavoro::Test::Harness h;
  auto canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<Canvas>();
  auto part = GameObject::Create("Part", true);
  // A place away from the origin, so a clip that moves the part to a fixed spot rather than to its
  // own place fails.
  part->transform().SetAnchoredPosition({30, -700});
  part->AddComponent<Image>();
  auto* probe = part->AddComponent<HudPartProbe>();
  auto* anim = part->AddComponent<Animator>();
  anim->controller = std::string("Animations/") + GetParam();
  part->SetParent(canvas.get());
  h.world().Attach(canvas, nullptr, &h.world().PersistentScene());
  // The scene may hold other roots; the canvas was attached last, so it is at the back.
  GameObject* p = h.world().PersistentScene().GetRootGameObjects().back()->Find("Part");
  // Compared exactly and on both position and scale, so the check serves parts that slide as well
  // as parts that grow.
  auto placed = [&] { return p->transform().rect().anchoredPosition == Vec2(30, -700) && p->transform().localScale().x == 1; };
  h.Frames(2);
  EXPECT_FALSE(placed()) << "waits out of sight for In";
  // The opposite trigger is cleared first, since one still pending could send the part straight
  // back.
  anim->ResetTrigger("Out");
  anim->SetTrigger("In");
  h.Seconds(0.6);
  EXPECT_TRUE(placed());
  EXPECT_EQ(probe->reports, std::vector<std::string>{"0"});
  anim->ResetTrigger("In");
  anim->SetTrigger("Out");
  h.Seconds(0.5);
  EXPECT_FALSE(placed());
  EXPECT_EQ(probe->reports, (std::vector<std::string>{"0", "1"}));
}

INSTANTIATE_TEST_SUITE_P(Bundled, HudControllers, ::testing::Values("HudTop", "HudBottom", "HudPop"));

}  // namespace
}  // namespace Tavoro
