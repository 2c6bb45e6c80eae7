/*
 * Tests object lifecycle, scene and template loading, and hierarchy queries. Most of it rests on
 * Probe, a component registered so that JSON files can name it, which writes its lifecycle calls
 * into one journal. A case writes scenes or prefabs to a temp folder, loads them and compares the
 * journal, the log or the object tree with what it expects. The journal outlives a single case, so
 * it is cleared before the steps under test. Destruction and scene changes are deferred, so cases
 * step frames or flush before looking again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/Harness.h"

namespace Tavoro {

// Records every lifecycle call of every instance into one shared journal.
class Probe : public Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::string tag = "?";
  // Both pointers are filled in from {"ref": ...} entries in a scene file. For this one the path
  // names an object, and the Probe on that object is stored. Neither pointer owns its target.
  Probe* other = nullptr;
  GameObject* node = nullptr;
  int clicks = 0;
  void Awake() override { Journal().push_back("Awake " + tag); }
  void OnEnable() override { Journal().push_back("OnEnable " + tag); }
  void Start() override { Journal().push_back("Start " + tag); }
  // Counted, not journaled: an entry per frame would upset the exact comparisons of the journal.
  void Update() override { ++updates; }
  void OnDisable() override { Journal().push_back("OnDisable " + tag); }
  void OnDestroy() override { Journal().push_back("OnDestroy " + tag); }
  void ClickMe() { ++clicks; }
  void Say(const std::string& s) { Journal().push_back("Say " + s); }
  int updates = 0;
};

// The strings are the names that JSON files use: fields as keys of the component, methods as
// handlers of a button's onClick. `clicks` and `updates` are not registered, so a file cannot set
// them.
TAVORO_COMPONENT(Probe, "") {
  t.Field("tag", &Probe::tag);
  t.Field("other", &Probe::other);
  t.Field("node", &Probe::node);
  t.Method("ClickMe", &Probe::ClickMe);
  t.Method("Say", &Probe::Say);
}

namespace {

using Test::Harness;
using Test::TempDir;

// A throwaway assets folder holding the files a case writes.
struct Assets {
  // The cases declare Assets before the Harness, so it is destroyed after it and the files outlast
  // the world that reads them.
  TempDir dir;
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

// A reference is a path from the root object, not from the node that holds it: "B" in A gives the
// child, and "." in B gives A.
const char* kTwoObjectScene = R"({"roots": [
  {"name": "A", "components": [{"type": "Probe", "tag": "a", "other": {"ref": "B"}}],
   "children": [{"name": "B", "components": [{"type": "Probe", "tag": "b", "node": {"ref": "."}}]},
                {"name": "Hidden", "active": false, "components": [{"type": "Probe", "tag": "h"}]}]}
]})";

TEST(Lifecycle, SceneLoadCreatesEveryObjectBeforeAnyIsEnabled) {
  Assets assets;
  assets.Write("Scenes/Two.json", kTwoObjectScene);
  Harness h(assets.dir.path());
  Probe::Journal().clear();
  ASSERT_NE(h.Load("Two"), nullptr);
  // Parents come before children, and both Awake calls before the first OnEnable. Nothing is
  // recorded for the inactive Hidden, and Start waits for the next frame.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"Awake a", "Awake b", "OnEnable a", "OnEnable b"}));
  h.Frames(1);
  EXPECT_EQ(Probe::Journal().back(), "Start b");

  auto* a = h.Find("A")->GetComponent<Probe>();
  auto* b = h.Find("A/B")->GetComponent<Probe>();
  EXPECT_EQ(a->other, b) << "references resolve after the whole file is built";
  EXPECT_EQ(b->node, h.Find("A"));

  // The inactive child wakes only when it is first activated, and is enabled each time.
  Probe::Journal().clear();
  h.Find("A/Hidden")->SetActive(true);
  h.Find("A/Hidden")->SetActive(false);
  h.Find("A/Hidden")->SetActive(true);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"Awake h", "OnEnable h", "OnDisable h", "OnEnable h"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndNotifiesOnce) {
  Assets assets;
  assets.Write("Scenes/Two.json", kTwoObjectScene);
  Harness h(assets.dir.path());
  h.Load("Two");
  h.Frames(1);
  GameObject* a = h.Find("A");
  Probe::Journal().clear();
  GameObject::Destroy(a);
  // Destroying an object twice before the safe point must do no harm; the journal below has each
  // callback once.
  GameObject::Destroy(a);
  EXPECT_FALSE(a->GetComponent<Probe>()->IsDestroyed()) << "still there until the safe point";
  EXPECT_TRUE(Probe::Journal().empty());
  // Carries out the pending destruction directly, without running a frame.
  h.world().FlushDestroyed();
  EXPECT_EQ(h.Find("A"), nullptr);
  // Disabled first, then each component destroyed once; the never-woken child gets nothing.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"OnDisable a", "OnDisable b", "OnDestroy a", "OnDestroy b"}));
}

TEST(Lifecycle, ReplacingLoadTakesEffectOnTheNextFrameAndKeepsSurvivors) {
  Assets assets;
  assets.Write("Scenes/Two.json", kTwoObjectScene);
  assets.Write("Scenes/Other.json", R"({"roots": [{"name": "C"}]})");
  Harness h(assets.dir.path());
  h.Load("Two");
  auto keep = GameObject::Create("Keeper");
  h.world().Attach(keep, nullptr);
  h.world().DontDestroyOnLoad(keep.get());
  h.world().LoadScene("Other");
  // LoadScene only files the request; the old scene stands until the next frame.
  EXPECT_NE(h.Find("A"), nullptr);
  h.Frames(1);
  EXPECT_EQ(h.Find("A"), nullptr);
  EXPECT_NE(h.Find("C"), nullptr);
  EXPECT_NE(h.Find("Keeper"), nullptr);
  EXPECT_EQ(h.world().ActiveScene()->name(), "Other");
}

TEST(Lifecycle, AsyncOperationsCompleteOnceAndAdditiveLoadsKeepTheOldScene) {
  Assets assets;
  assets.Write("Scenes/Two.json", kTwoObjectScene);
  assets.Write("Scenes/Other.json", R"({"roots": [{"name": "C"}]})");
  Harness h(assets.dir.path());
  h.Load("Two");
  // The second argument makes the load additive, so A is still there beside C afterwards.
  auto op = h.world().LoadSceneAsync("Other", true);
  int calls = 0;
  op->AddCompleted([&](AsyncOperation&) { ++calls; });
  EXPECT_FALSE(op->isDone());
  h.SettleWorkers();  // the file is read on a worker thread
  h.Frames(1);
  ASSERT_TRUE(op->isDone());
  // Further frames after completion show that the callback is not called again.
  h.Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(h.Find("A"), nullptr);
  EXPECT_NE(h.Find("C"), nullptr);
  int late = 0;
  op->AddCompleted([&](AsyncOperation&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";

  auto unload = h.world().UnloadSceneAsync("Two");
  h.Frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(h.Find("A"), nullptr);
}

TEST(Templates, BadFilesAreReportedWithFileAndNodeAndTheRestIsBuilt) {
  Assets assets;
  // One file with a fault of each kind: an unknown component type, a number for the string `tag`,
  // an unknown field, a missing nested prefab and a button handler that does not exist. Each must
  // be logged without stopping the rest of the build.
  assets.Write("Prefabs/Broken.json", R"({"name": "Root", "components": [
      {"type": "NoSuchType"}, {"type": "Probe", "tag": 5, "nosuchfield": 1}],
    "children": [{"name": "Kid", "prefab": "Prefabs/Missing"},
                 {"name": "Btn", "rect": {}, "components": [{"type": "Image"},
                   {"type": "Button", "onClick": [{"target": ".", "method": "NoHandler"}]}]}]})");
  assets.Write("Prefabs/NotJson.json", "{ nope");
  Harness h(assets.dir.path());
  h.Load("Missing");
  EXPECT_TRUE(h.Logged("Scene Missing cannot be loaded"));
  auto* obj = h.world().Instantiate("Prefabs/Broken", nullptr);
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(h.Logged("Prefabs/Broken: node \"Root\": unknown component type NoSuchType"));
  EXPECT_TRUE(h.Logged("bad value for Probe.tag"));
  EXPECT_TRUE(h.Logged("unknown field Probe.nosuchfield"));
  EXPECT_TRUE(h.Logged("missing template Prefabs/Missing"));
  EXPECT_TRUE(h.Logged("handler NoHandler bound at Root/Btn does not exist"));
  // The Probe is added despite its bad value and unknown field, and Kid exists although its prefab
  // is missing.
  EXPECT_NE(obj->GetComponent<Probe>(), nullptr);
  EXPECT_NE(obj->Find("Kid"), nullptr);
  // A file that does not parse as JSON is another matter: it gives no object at all.
  EXPECT_EQ(h.world().Instantiate("Prefabs/NotJson", nullptr), nullptr);
  EXPECT_TRUE(h.Logged("Malformed template file"));
}

TEST(Templates, InstancesOverrideFieldsAndButtonsCallHandlersByName) {
  Assets assets;
  assets.Write("Prefabs/Thing.json", R"({"name": "Thing", "rect": {"size": [200, 100]},
      "components": [{"type": "Image"}, {"type": "Probe", "tag": "base"},
                     {"type": "Button", "onClick": [{"target": ".", "method": "ClickMe"}, {"target": ".", "method": "Say", "arg": "hi"}]}]})");
  // The instance lists only what differs from the prefab. Its Probe entry is merged into the
  // prefab's Probe, so there is still one, now tagged "mine", and the Image and Button remain.
  assets.Write("Scenes/S.json", R"({"roots": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"prefab": "Prefabs/Thing", "name": "Mine", "components": [{"type": "Probe", "tag": "mine"}]}]}]})");
  Harness h(assets.dir.path());
  Probe::Journal().clear();
  h.Load("S");
  auto* probe = h.Find("Canvas/Mine")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->tag, "mine");
  EXPECT_EQ(h.Find("Canvas/Mine")->GetComponents<Probe>().size(), 1u);
  // One tap runs both bound handlers in file order: ClickMe raises `clicks`, then Say gets its
  // "arg" and writes "Say hi".
  EXPECT_TRUE(h.Tap("Canvas/Mine"));
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(Probe::Journal().back(), "Say hi");
  h.Find("Canvas/Mine")->GetComponent<Button>()->interactable = false;
  // Tap returns false both for a button that is not interactable and for a path that names no
  // object.
  EXPECT_FALSE(h.Tap("Canvas/Mine"));
  EXPECT_FALSE(h.Tap("Canvas/Nothing"));
}

TEST(Hierarchy, PathsSiblingOrderAndUiRects) {
  Harness h;
  auto root = GameObject::Create("Root", true);
  root->transform().SetSizeDelta({1000, 2000});
  h.world().Attach(root, nullptr);
  for (const char* n : {"X", "Y", "X"}) h.world().Attach(GameObject::Create(n, true), root.get());
  // The index counts from zero among siblings of that name. With children X, Y, X, "X[1]" is the
  // second X, which is child 2.
  EXPECT_EQ(root->Find("X[1]"), root->GetChild(2));
  root->GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0)->GetSiblingIndex(), 0);
  // The moved X now comes first, and a name without an index means the first match.
  EXPECT_EQ(root->Find("X"), root->GetChild(0));

  // Stretched child fills its parent; a corner-anchored one sits at the corner.
  GameObject* fill = root->GetChild(1);
  fill->transform().SetAnchors({0, 0}, {1, 1});
  // With the anchors at opposite corners the size delta is added to the parent's size, so zero
  // gives exactly 1000 by 2000.
  fill->transform().SetSizeDelta({0, 0});
  EXPECT_EQ(fill->transform().RectSize(), (Vec2{1000, 2000}));
  GameObject* corner = root->GetChild(0);
  corner->transform().SetAnchors({1, 1}, {1, 1});
  corner->transform().SetSizeDelta({100, 100});
  corner->transform().SetAnchoredPosition({-50, -50});
  // The parent's origin is its centre, so its top right corner lies at (500, 1000); the offset of
  // -50 on both axes gives (450, 950).
  EXPECT_EQ(corner->transform().position(), (Vec3{450, 950, 0}));
  corner->transform().SetLocalScale({2, 2, 1});
  root->transform().SetLocalEulerAngles({0, 0, 90});
  // A quarter turn of the root takes (x, y) to (-y, x), so (450, 950) becomes (-950, 450). The
  // corner's own scale does not move its position.
  const Vec3 p = corner->transform().position();
  // Compared with a tolerance because the rotation goes through floating-point arithmetic and need
  // not land on whole numbers.
  EXPECT_NEAR(p.x, -950, 1e-3);
  EXPECT_NEAR(p.y, 450, 1e-3);
}

}  // namespace
}  // namespace Tavoro
