/*
 * Drives the Animator with controllers written as JSON into a temporary asset directory. The
 * fixture builds an Overlay with a Panel and a Badge below it, attaches it to a harness world and
 * then steps time by hand, so that poses, transitions and clip events can be checked at known
 * moments. Clip events arrive at an EventProbe on the same node, which keeps them in order. The
 * final test feeds broken controllers, each in its own world, and looks for the log lines they
 * cause.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBackend.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/Harness.h"

namespace Tavoro {

// Records the clip events that reach the node.
class EventProbe : public Component {
 public:
  // One entry per event in order of arrival, with the argument after a colon, so a test can
  // compare order and text at once.
  std::vector<std::string> calls;
  void CompleteEnd() { calls.push_back("CompleteEnd"); }
  void showdialog(const std::string& line) { calls.push_back("showdialog:" + line); }
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};
// Clip events find their method through these names; an event whose name is not registered on the
// node ends as a log line, as "nobody_listens" shows below.
TAVORO_COMPONENT(EventProbe, "") {
  t.Method("CompleteEnd", &EventProbe::CompleteEnd);
  t.Method("showdialog", &EventProbe::showdialog);
}

namespace {

// Idle, After and Talking share the Rest clip, which holds the Panel at the origin and raises no
// events, so tests tell those states apart by name. Transitions from "*" apply in whatever state
// the layer is in. Slide puts its keys at different times (0.5, 0.75 and 1 s), so that one step
// can pass some of them and not others.
const char* kController = R"({
  "parameters": {"Go": "trigger", "Back": "trigger", "Talk": "bool"},
  "clips": {
    "Rest": {"length": 0, "curves": [{"path": "Panel", "property": "position", "keys": [{"t": 0, "v": [0, 0]}]}]},
    "Slide": {
      "length": 1,
      "curves": [
        {"path": "Panel", "property": "position", "keys": [{"t": 0, "v": [0, 0], "ease": "InQuad"}, {"t": 1, "v": [100, 50]}]},
        {"path": "Panel", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]},
        {"path": "Panel/Badge", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.5, "v": true}]},
        {"path": "Panel", "property": "sprite", "keys": [{"t": 0, "v": "Pics/a"}, {"t": 0.75, "v": "Pics/b"}]},
        {"path": "Panel", "property": "scale", "relative": true, "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 2}]}
      ],
      "events": [{"t": 0.5, "name": "showdialog", "arg": "Hello there"}, {"t": 1, "name": "CompleteEnd"}]
    },
    "Loop": {"length": 0.5, "loop": true, "events": [{"t": 0.25, "name": "CompleteEnd"}]},
    "Missing": {"length": 0.2, "events": [{"t": 0.1, "name": "nobody_listens"}]}
  },
  "layers": [{
    "name": "Base",
    "default": "Idle",
    "states": {"Idle": "Rest", "Slide": "Slide", "After": "Rest", "Loop": "Loop", "Talking": "Rest", "Missing": "Missing"},
    "transitions": [
      {"from": "*", "to": "Slide", "trigger": "Go"},
      {"from": "Slide", "to": "After", "exitTime": 1},
      {"from": "*", "to": "Idle", "trigger": "Back"},
      {"from": "Idle", "to": "Talking", "bools": {"Talk": true}},
      {"from": "Talking", "to": "Idle", "bools": {"Talk": false}}
    ]
  }]
})";

void Write(const std::filesystem::path& file, const std::string& text) {
  // An output stream does not create directories. The stream in the next statement is a temporary,
  // closed at its end, so the file is complete when Write returns.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The harness is declared after the directory and is destroyed before it, so the world never
// outlives its asset files. The raw pointers below point into that world and are good only while
// the harness lives.
struct AnimatorFixture : ::testing::Test {
  ::Tavoro::Test::TempDir assets;
  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  Animator* anim = nullptr;
  EventProbe* probe = nullptr;

  // The controller and both pictures are written before the harness is made over their directory.
  // The nodes are put together unattached, and the controller path is set before Attach, because
  // the tests expect a running backend straight after SetUp, with no frame in between.
  void Make(const std::string& controller) {
    Write(assets.path() / "Animations/Test.json", controller);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    Write(assets.path() / "Pics/a.svg", svg);
    Write(assets.path() / "Pics/b.svg", svg);
    h = std::make_unique<::Tavoro::Test::Harness>(assets.path());
    auto node = GameObject::Create("Overlay", true);
    auto p = GameObject::Create("Panel", true);
    p->AddComponent<Image>();
    p->transform().SetAnchoredPosition({0, 0});
    auto badge = GameObject::Create("Badge", true);
    badge->SetParent(p.get());
    p->SetParent(node.get());
    probe = node->AddComponent<EventProbe>();
    anim = node->AddComponent<Animator>();
    anim->controller = "Animations/Test";
    root = h->world().Attach(node, nullptr, &h->world().PersistentScene());
    panel = root->Find("Panel");
  }
  void SetUp() override { Make(kController); }
  Vec2 PanelPos() const { return panel->transform().rect().anchoredPosition; }
  void Step(double seconds) { h->world().Step(seconds); }
};

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndTransitionsOnItsTrigger) {
  ASSERT_NE(anim->backend(), nullptr);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  h->Frames(3);
  EXPECT_EQ(anim->CurrentState(), "Idle") << "no trigger, no transition";
  anim->SetTrigger("Go");
  h->Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Slide");
  // The trigger was consumed: the state is not restarted on the next frame.
  const float t = anim->NormalizedTime();
  h->Frames(1);
  EXPECT_GT(anim->NormalizedTime(), t);
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAPendingTrigger) {
  // Without the reset, the "*" transition on Back would take Slide to Idle within the two frames.
  anim->Play("Slide");
  anim->SetTrigger("Back");
  anim->ResetTrigger("Back");
  h->Frames(2);
  EXPECT_EQ(anim->CurrentState(), "Slide");
}

TEST_F(AnimatorFixture, LeavesAtTheClipEndThroughTheExitTime) {
  anim->Play("Slide");
  // Slide lasts 1 s and its exitTime of 1 means one full length: 0.9 s is still inside, 1.1 s is
  // past it.
  Step(0.9);
  EXPECT_EQ(anim->CurrentState(), "Slide");
  Step(0.2);
  EXPECT_EQ(anim->CurrentState(), "After");
  EXPECT_EQ(probe->Count("CompleteEnd"), 1) << "the end event fires before the state hands over";
}

TEST_F(AnimatorFixture, BoolConditionsMoveBothWays) {
  // A bool is not used up by the transition it allows, so the way back needs it set to false.
  anim->SetBool("Talk", true);
  h->Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Talking");
  anim->SetBool("Talk", false);
  h->Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorFixture, PlayRestartsFromTimeZeroAndEventsFireOncePerPassWithTheirArgument) {
  anim->Play("Slide");
  // At 0.6 s the event at 0.5 has passed and the one at 1 has not.
  Step(0.6);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"showdialog:Hello there"}));
  anim->Play("Slide");  // from its start again
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
  EXPECT_EQ(PanelPos(), Vec2(0, 0)) << "the first pose shows at once";
  Step(0.3);
  EXPECT_EQ(probe->Count("showdialog:Hello there"), 1);
  // The two steps of 0.3 s count from the restart: 0.3 is short of the event at 0.5, and 0.6 is
  // beyond it. The 0.5 s that follow reach 1.1 and bring the end event.
  Step(0.3);
  EXPECT_EQ(probe->Count("showdialog:Hello there"), 2);
  Step(0.5);
  EXPECT_EQ(probe->Count("CompleteEnd"), 1);
  // By now the layer is in After, whose clip has no events, so the count must stand still.
  h->Frames(10);
  EXPECT_EQ(probe->Count("CompleteEnd"), 1);
}

TEST_F(AnimatorFixture, LoopingClipsRaiseTheirEventOnEveryPass) {
  anim->Play("Loop");
  // The events fall at 0.25, 0.75 and so on up to 2.75 s, away from the stop at 3 s, so rounding
  // in the added steps cannot change the count.
  for (int i = 0; i < 60; ++i) Step(0.05);  // three seconds: six passes of 0.5 s
  EXPECT_EQ(probe->Count("CompleteEnd"), 6);
}

TEST_F(AnimatorFixture, KeysInterpolateWithTheirEaseAndStepActiveAndSprite) {
  GameObject* badge = panel->Find("Badge");
  anim->Play("Slide");
  Step(0.25);
  // InQuad from 0 to 100 over the clip: a quarter of the way is 1/16 of the distance.
  EXPECT_NEAR(PanelPos().x, 100 * 0.0625f, 1e-3);
  // Both parts of the vector share the ease of the key they leave: 50 * 0.0625 = 3.125.
  EXPECT_NEAR(PanelPos().y, 50 * 0.0625f, 1e-3);
  EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 0.5f, 1e-4) << "linear alpha half-way to its key at 0.5 s";
  // Active has no values in between: it stays at the last key passed, and true comes only at 0.5
  // s.
  EXPECT_FALSE(badge->activeSelf());
  ASSERT_NE(panel->GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(panel->GetComponent<Image>()->sprite->path, "Pics/a");
  // The scale key names no ease, so it runs linearly: 1 + (2 - 1) * 0.25 = 1.25, times a rest
  // scale of 1.
  EXPECT_NEAR(panel->transform().localScale().x, 1.25f, 1e-4) << "relative scale multiplies the rest scale";
  // Now at 0.8 s, past the active key at 0.5 and the sprite key at 0.75.
  Step(0.55);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(panel->GetComponent<Image>()->sprite->path, "Pics/b");
  EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 1, 1e-4) << "held after the last key";
}

TEST_F(AnimatorFixture, AMissingHandlerIsLoggedOncePerName) {
  anim->Play("Missing");
  // Runs past the event at 0.1 s and the clip's end at 0.2 s. The second Play raises the event
  // again, yet the log still holds one line.
  Step(0.3);
  anim->Play("Missing");
  Step(0.3);
  EXPECT_EQ(h->LogCount("nobody_listens"), 1);
}

TEST_F(AnimatorFixture, AnUnknownStateIsLoggedAndTheCurrentOneKept) {
  anim->Play("Slide");
  anim->Play("Nope");
  EXPECT_EQ(anim->CurrentState(), "Slide");
  EXPECT_TRUE(h->Logged("no state Nope"));
}

TEST(AnimatorBadInput, MalformedOrIncompleteControllersAreLoggedByFileAndElement) {
  // Each case pairs a controller with a piece of the line it must cause. These controllers leave
  // out "layers" and put their states and transitions at the top level, which is read as well.
  struct Case {
    const char* text;
    const char* logged;
  } cases[] = {
      {"{ not json", "malformed JSON"},
      {R"({"states": {"A": "NoSuchClip"}})", "unknown clip NoSuchClip"},
      {R"({"clips": {"C": {"curves": [{"path": "Nobody", "property": "alpha", "keys": [{"t": 0, "v": 1}]}]}}, "states": {"A": "C"}})",
       "\"Nobody\""},
      {R"({"clips": {"C": {"curves": [{"path": "", "property": "wobble", "keys": []}]}}, "states": {"A": "C"}})", "unknown property \"wobble\""},
      {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "Z", "trigger": "T"}]})", "A -> Z"},
  };
  for (const auto& c : cases) {
    ::Tavoro::Test::TempDir dir;
    // A new directory and harness for each case keep one case's log lines from satisfying the
    // next.
    Write(dir.path() / "Animations/Bad.json", c.text);
    ::Tavoro::Test::Harness h(dir.path());
    auto node = GameObject::Create("Thing");
    auto* a = node->AddComponent<Animator>();
    a->controller = "Animations/Bad";
    h.world().Attach(node, nullptr, &h.world().PersistentScene());
    h.Frames(2);
    EXPECT_TRUE(h.Logged(c.logged)) << c.text;
    EXPECT_TRUE(h.Logged("Bad")) << "the line names the file: " << c.text;
  }
}

}  // namespace
}  // namespace Tavoro
